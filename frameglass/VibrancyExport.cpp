#include "frameglass.h"

#include "ContentView.h"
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
  NS::View *content = contentViewOf(window);
  if (!content)
    return nullptr;
  NS::VisualEffectView *vibrancy = findVibrancyView(content);
  if (!vibrancy)
    failBecause("the window has no backdrop of enableWindowVibrancy");
  return vibrancy;
}
} // namespace

bool enableWindowVibrancy(void *window) {
  return windowExport(window, [](NS::Window *w) {
    NS::View *content = contentViewOf(w);
    if (!content) {
      makeSeeThrough(w);
      return false;
    }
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
    // Only with the backdrop in place does the window give up what it had:
    // what the platform raises before leaves it as it was. Vibrancy and
    // glass exclude each other.
    if (NS::View *glass = findGlassView(content))
      glass->removeFromSuperview();
    makeSeeThrough(w);
    invalidateShadowNowAndOnTheNextTurn(w);
    return true;
  });
}

bool setWindowVibrancyMaterial(void *window, std::int32_t material, std::int32_t state) {
  return windowExport(window, [material, state](NS::Window *w) {
    if (!isSemanticMaterial(material)) {
      failBecause("material %d is no semantic NSVisualEffectMaterial", material);
      return false;
    }
    if (!isState(state)) {
      failBecause("state %d is none of 0 (follows the window), 1 (active) and 2 (inactive)", state);
      return false;
    }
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
