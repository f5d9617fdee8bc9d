#include "frameglass.h"

#include "ContentView.h"
#include "VibrancyView.h"
#include "WindowBackdrop.h"
#include "WindowCodeExport.h"

namespace {
enum BackdropKind : std::int32_t {
  kNoBackdrop = 0,
  kVibrancy = 1,
  kGlass = 2,
  kGlassStandIn = 3,
  kBackdropUnread = -1,
};
} // namespace

int32_t getWindowBackdrop(void *window, int32_t *material, int32_t *state, int32_t *style) {
  return windowCodeExport(window, kBackdropUnread, [&](NS::Window *w) -> std::int32_t {
    NS::View *content = contentViewOf(w);
    if (!content)
      return kBackdropUnread;
    NS::View *glass = findGlassView(content);
    NS::VisualEffectView *effect = findVibrancyView(content);
    std::int32_t kind = effect ? kVibrancy : kNoBackdrop;
    // Glass of the system's own, or the backdrop standing in for it.
    if (glass && glass->isKindOfClass(NS::VisualEffectView::cls())) {
      effect = objc::as<NS::VisualEffectView>(glass);
      kind = kGlassStandIn;
    } else if (glass) {
      kind = kGlass;
      if (style)
        *style = static_cast<std::int32_t>(objc::as<NS::GlassEffectView>(glass)->style());
    }
    if (effect && material)
      *material = static_cast<std::int32_t>(effect->material());
    if (effect && state)
      *state = static_cast<std::int32_t>(effect->state());
    return kind;
  });
}
