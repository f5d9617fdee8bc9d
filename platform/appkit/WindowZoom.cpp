#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "testing/Defaults.h"

using platform::testing::kZoomAnimationSteps;

void NSWindow::performZoom(const NSObjectRef &sender) {
  if (!standardWindowButton(NSWindowZoomButton) || !(styleMask_ & NSWindowStyleMaskResizable))
    return;
  zoom(sender);
}

// The platform allows a few points of slack and asks the delegate for the
// standard frame; with no delegates here, the standard frame is the screen's
// visible frame and only a window zoomed by zoom: matches it exactly.
bool NSWindow::isZoomed() const {
  auto target = screen() ? screen() : NSScreen::mainScreen();
  return frame_ == target->visibleFrame();
}

// The platform animates the frame for the window's resize time, drawing each
// step, while the caller waits; here the steps follow each other without the
// clock moving, as nothing else may run in between on the platform either.
void NSWindow::zoom(const NSObjectRef &) {
  auto target = screen() ? screen() : NSScreen::mainScreen();
  std::optional<NSRect> to;
  if (!isZoomed()) {
    userFrame_ = frame_;
    to = target->visibleFrame();
  } else {
    to = userFrame_;
  }
  if (!to)
    return;
  NSRect from = frame_;
  auto between = [](CGFloat a, CGFloat b, double t) { return a + (b - a) * t; };
  for (int step = 1; step <= kZoomAnimationSteps; ++step) {
    double t = static_cast<double>(step) / kZoomAnimationSteps;
    if (step == kZoomAnimationSteps) {
      setFrame(*to, true);
      break;
    }
    setFrame({{between(from.origin.x, to->origin.x, t), between(from.origin.y, to->origin.y, t)},
              {between(from.size.width, to->size.width, t),
               between(from.size.height, to->size.height, t)}},
             true);
  }
}
