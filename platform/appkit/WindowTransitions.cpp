#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowOrdering.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSThread.h"
#include "foundation/NSTimer.h"
#include "testing/Defaults.h"

namespace platform {
const NSNotificationName NSWindowWillMiniaturizeNotification =
    "NSWindowWillMiniaturizeNotification";
const NSNotificationName NSWindowDidMiniaturizeNotification = "NSWindowDidMiniaturizeNotification";
const NSNotificationName NSWindowDidDeminiaturizeNotification =
    "NSWindowDidDeminiaturizeNotification";
} // namespace platform

namespace {
using namespace platform::testing;

void post(const NSNotificationName &name, const std::shared_ptr<NSWindow> &window) {
  NSNotificationCenter::defaultCenter()->postNotificationName(name, window);
}
} // namespace

void NSWindow::finishTransition(double duration, NSNotificationName done) {
  std::weak_ptr<NSWindow> weak = self<NSWindow>();
  auto timer = NSTimer::timerWithTimeInterval(duration, false, [weak, done](NSTimer &) {
    auto window = weak.lock();
    if (!window)
      return;
    window->inTransition_ = false;
    post(done, window);
  });
  NSRunLoop::mainRunLoop()->addTimer(timer, platform::NSRunLoopCommonModes);
}

// A window in full screen cannot be minimised, as its button is disabled
// there on the platform.
void NSWindow::miniaturize(const NSObjectRef &) {
  if (miniaturized_ || inTransition_ || !isVisible() || (styleMask_ & NSWindowStyleMaskFullScreen))
    return;
  auto keep = self<NSWindow>();
  post(platform::NSWindowWillMiniaturizeNotification, keep);
  inTransition_ = true;
  miniaturized_ = true;
  platform::orderWindow(*this, NSWindowOut, nullptr);
  finishTransition(kMiniaturizeDuration, platform::NSWindowDidMiniaturizeNotification);
}

void NSWindow::deminiaturize(const NSObjectRef &) {
  if (!miniaturized_ || inTransition_)
    return;
  auto keep = self<NSWindow>();
  inTransition_ = true;
  miniaturized_ = false;
  makeKeyAndOrderFront(nullptr);
  finishTransition(kMiniaturizeDuration, platform::NSWindowDidDeminiaturizeNotification);
}
