#include "frameglass.h"

#include "ContentView.h"
#include "FiniteArguments.h"
#include "ShadowInvalidation.h"
#include "VibrancyMemory.h"
#include "VibrancyTint.h"
#include "VibrancyView.h"
#include "WindowBackdrop.h"
#include "WindowCodeExport.h"
#include "WindowExport.h"
#include "frameworks/QuartzCore.h"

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

} // namespace

std::int32_t setWindowGlassEffect(void *window, std::int32_t style, double cornerRadius, double red,
                                  double green, double blue, double alpha) {
  return windowCodeExport(window, kGlassUnchanged, [=](NS::Window *w) -> std::int32_t {
    if (style != NSGlassEffectViewStyleRegular && style != NSGlassEffectViewStyleClear) {
      failBecause("style %d is neither 0 (regular) nor 1 (clear)", style);
      return kGlassUnchanged;
    }
    if (!areFinite({{"cornerRadius", cornerRadius},
                    {"red", red},
                    {"green", green},
                    {"blue", blue},
                    {"alpha", alpha}}))
      return kGlassUnchanged;
    NS::View *content = contentViewOf(w);
    if (!content)
      return kGlassUnchanged;
    CGFloat radius = cornerRadius > 0 ? cornerRadius : 0;
    NS::Color *tint = alpha > 0 ? NS::Color::colorWithSRGBRed(red, green, blue, alpha) : nullptr;
    Class glassClass = glassEffectViewClass();
    Class wanted = glassClass ? glassClass : NS::VisualEffectView::cls();

    // The glass of the class wanted now is reused; one of another class goes.
    NS::View *existing = findGlassView(content);
    NS::View *glass = existing && existing->isKindOfClass(wanted) ? existing : nullptr;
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
    // Only with the glass in place does the window give up what it had:
    // what the platform raises before leaves it as it was. Glass and
    // vibrancy exclude each other.
    if (existing && existing != glass)
      existing->removeFromSuperview();
    if (NS::View *vibrancy = findVibrancyView(content))
      vibrancy->removeFromSuperview();
    makeSeeThrough(w);
    invalidateShadowNowAndOnTheNextTurn(w);
    return glassClass ? kGlassInPlace : kGlassFellBack;
  });
}

bool disableWindowGlassEffect(void *window) {
  return windowExport(window, [](NS::Window *w) { return removeWindowBackdrop(w); });
}
