#include "frameglass.h"

#include "ShadowInvalidation.h"
#include "VibrancyMemory.h"
#include "VibrancyView.h"
#include "WindowBackdrop.h"
#include "WindowExport.h"

namespace {
bool isSemanticMaterial(std::int32_t material) {
  switch (material) {
  case NSVisualEffectMaterialTitlebar:
  case NSVisualEffectMaterialSelection:
  case NSVisualEffectMaterialMenu:
  case NSVisualEffectMaterialPopover:
  case NSVisualEffectMaterialSidebar:
  case NSVisualEffectMaterialHeaderView:
  case NSVisualEffectMaterialSheet:
  case NSVisualEffectMaterialWindowBackground:
  case NSVisualEffectMaterialHUDWindow:
  case NSVisualEffectMaterialFullScreenUI:
  case NSVisualEffectMaterialToolTip:
  case NSVisualEffectMaterialContentBackground:
  case NSVisualEffectMaterialUnderWindowBackground:
  case NSVisualEffectMaterialUnderPageBackground:
    return true;
  default:
    return false;
  }
}

bool isState(std::int32_t state) {
  return state == NSVisualEffectStateFollowsWindowActiveState ||
         state == NSVisualEffectStateActive || state == NSVisualEffectStateInactive;
}

NS::VisualEffectView *findWindowVibrancyView(NS::Window *window) {
  NS::View *content = window->contentView();
  return content ? findVibrancyView(content) : nullptr;
}
} // namespace

bool enableWindowVibrancy(void *window) {
  return windowExport(window, [](NS::Window *w) {
    rememberWindowLook(w);
    w->setOpaque(false);
    w->setBackgroundColor(NS::Color::clearColor());
    w->setTitlebarAppearsTransparent(true);
    w->setHasShadow(true);
    NS::View *content = w->contentView();
    if (!content)
      return false;
    // Vibrancy and glass exclude each other.
    if (NS::View *glass = findGlassView(content))
      glass->removeFromSuperview();
    NS::VisualEffectView *vibrancy = findVibrancyView(content);
    objc::Owned<NS::VisualEffectView> created;
    if (!vibrancy) {
      created = NS::makeView<NS::VisualEffectView>(NS::VisualEffectView::cls(), content->bounds());
      vibrancy = created.get();
      vibrancy->setIdentifier(NS::String::stringWithUTF8String(kVibrancyViewIdentifier));
      vibrancy->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    }
    vibrancy->setMaterial(NSVisualEffectMaterialMenu);
    vibrancy->setBlendingMode(NSVisualEffectBlendingModeBehindWindow);
    vibrancy->setState(NSVisualEffectStateActive);
    if (!vibrancy->superview())
      placeBehindContent(content, vibrancy);
    invalidateShadowNowAndOnTheNextTurn(w);
    return true;
  });
}

bool setWindowVibrancyMaterial(void *window, std::int32_t material, std::int32_t state) {
  return windowExport(window, [material, state](NS::Window *w) {
    if (!isSemanticMaterial(material) || !isState(state))
      return false;
    NS::VisualEffectView *vibrancy = findWindowVibrancyView(w);
    if (!vibrancy)
      return false;
    vibrancy->setMaterial(static_cast<NSVisualEffectMaterial>(material));
    vibrancy->setState(static_cast<NSVisualEffectState>(state));
    return true;
  });
}

bool disableWindowVibrancy(void *window) {
  return windowExport(window, [](NS::Window *w) { return removeWindowBackdrop(w); });
}
