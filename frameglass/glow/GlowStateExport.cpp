#include "frameglass.h"

#include "WindowCodeExport.h"
#include "glow/QuorGlowController.h"
#include "glow/QuorGlowParentWatch.h"

namespace {
enum GlowState : std::int32_t {
  kGlowUnread = -1,
  kGlowOff = 0,
  kGlowDrawing = 1,
  kGlowPaused = 2,
  kGlowFailed = 3,
};
} // namespace

int32_t getWindowGlow(void *window, int32_t *why) {
  return windowCodeExport(window, kGlowUnread, [why](NS::Window *w) -> std::int32_t {
    NS::Object *controller = QuorGlowOfWindow(w);
    std::int32_t reason = 0;
    std::int32_t glow = kGlowOff;
    if (controller && objc::msg<bool, "visible">(controller)) {
      if ((reason = objc::msg<std::int32_t, "failure">(controller)))
        glow = kGlowFailed;
      else if ((reason = objc::msg<std::int32_t, "pauseReason">(controller)))
        glow = kGlowPaused;
      else
        glow = kGlowDrawing;
    }
    if (why)
      *why = reason;
    return glow;
  });
}
