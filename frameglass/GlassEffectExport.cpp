#include "frameglass.h"

#include "ShadowInvalidation.h"
#include "VibrancyMemory.h"
#include "VibrancyTint.h"
#include "VibrancyView.h"
#include "WindowBackdrop.h"
#include "WindowCodeExport.h"
#include "WindowExport.h"
#include "frameworks/QuartzCore.h"

#include <cmath>

namespace {
enum GlassResult : std::int32_t {
  kGlassUnchanged = 0,
  kGlassFellBack = 1,
  kGlassInPlace = 2,
};

// Looked up at each call, never kept: the class is there from macOS 26 on.
Class glassEffectViewClass() {
  return NSClassFromString(NS::String::stringWithUTF8String("NSGlassEffectView"));
}

// The glass the content view has, if it is of the class wanted now; one of
// another class goes.
NS::View *reusableGlassView(NS::View *content, Class wanted) {
  NS::View *glass = findGlassView(content);
  if (glass && !glass->isKindOfClass(wanted)) {
    glass->removeFromSuperview();
    return nullptr;
  }
  return glass;
}

void shapeGlass(NS::GlassEffectView *glass, NSGlassEffectViewStyle style, CGFloat cornerRadius,
                NS::Color *tint) {
  glass->setStyle(style);
  glass->setCornerRadius(cornerRadius);
  glass->setTintColor(tint);
}

// What a system without glass has closest to it: the window background
// material, active whether or not the window is, rounded as the glass
// would be and tinted with its tint.
void shapeBackdrop(NS::VisualEffectView *backdrop, CGFloat cornerRadius, NS::Color *tint) {
  backdrop->setMaterial(NSVisualEffectMaterialWindowBackground);
  backdrop->setBlendingMode(NSVisualEffectBlendingModeBehindWindow);
  backdrop->setState(NSVisualEffectStateActive);
  backdrop->setWantsLayer(true);
  if (CA::Layer *layer = backdrop->layer()) {
    layer->setCornerRadius(cornerRadius);
    layer->setMasksToBounds(true);
  }
  tintBackdrop(backdrop, tint);
}

void makeSeeThrough(NS::Window *window) {
  rememberWindowLook(window);
  window->setOpaque(false);
  window->setBackgroundColor(NS::Color::clearColor());
  window->setTitlebarAppearsTransparent(true);
  window->setHasShadow(true);
}
} // namespace

std::int32_t setWindowGlassEffect(void *window, std::int32_t style, double cornerRadius, double red,
                                  double green, double blue, double alpha) {
  return windowCodeExport(window, kGlassUnchanged, [=](NS::Window *w) -> std::int32_t {
    if (style != NSGlassEffectViewStyleRegular && style != NSGlassEffectViewStyleClear)
      return kGlassUnchanged;
    // A radius that is NaN counts as none; the tint has to be a colour.
    if (std::isinf(cornerRadius))
      return kGlassUnchanged;
    for (double component : {red, green, blue, alpha})
      if (!std::isfinite(component))
        return kGlassUnchanged;
    NS::View *content = w->contentView();
    if (!content)
      return kGlassUnchanged;
    CGFloat radius = cornerRadius > 0 ? cornerRadius : 0;
    NS::Color *tint = alpha > 0 ? NS::Color::colorWithSRGBRed(red, green, blue, alpha) : nullptr;
    Class glassClass = glassEffectViewClass();
    Class wanted = glassClass ? glassClass : NS::VisualEffectView::cls();

    // Glass and vibrancy exclude each other.
    if (NS::View *vibrancy = findVibrancyView(content))
      vibrancy->removeFromSuperview();
    makeSeeThrough(w);
    NS::View *glass = reusableGlassView(content, wanted);
    objc::Owned<NS::View> created;
    if (!glass) {
      created = NS::makeView<NS::View>(wanted, content->bounds());
      glass = created.get();
      glass->setIdentifier(NS::String::stringWithUTF8String(kGlassViewIdentifier));
      glass->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    }
    if (glassClass)
      shapeGlass(objc::as<NS::GlassEffectView>(glass), static_cast<NSGlassEffectViewStyle>(style),
                 radius, tint);
    else
      shapeBackdrop(objc::as<NS::VisualEffectView>(glass), radius, tint);
    if (!glass->superview())
      placeBehindContent(content, glass);
    invalidateShadowNowAndOnTheNextTurn(w);
    return glassClass ? kGlassInPlace : kGlassFellBack;
  });
}

bool disableWindowGlassEffect(void *window) {
  return windowExport(window, [](NS::Window *w) { return removeWindowBackdrop(w); });
}
