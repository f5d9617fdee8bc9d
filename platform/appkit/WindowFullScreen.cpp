#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "foundation/NSString.h"
#include "testing/Defaults.h"

namespace platform {
const NSNotificationName NSWindowWillEnterFullScreenNotification =
    "NSWindowWillEnterFullScreenNotification";
const NSNotificationName NSWindowDidEnterFullScreenNotification =
    "NSWindowDidEnterFullScreenNotification";
const NSNotificationName NSWindowWillExitFullScreenNotification =
    "NSWindowWillExitFullScreenNotification";
const NSNotificationName NSWindowDidExitFullScreenNotification =
    "NSWindowDidExitFullScreenNotification";
} // namespace platform

// The platform's notification name objects.
extern "C" {
extern id const NSWindowWillEnterFullScreenNotification;
extern id const NSWindowDidEnterFullScreenNotification;
extern id const NSWindowWillExitFullScreenNotification;
extern id const NSWindowDidExitFullScreenNotification;
id const NSWindowWillEnterFullScreenNotification =
    platform::constantString(platform::NSWindowWillEnterFullScreenNotification);
id const NSWindowDidEnterFullScreenNotification =
    platform::constantString(platform::NSWindowDidEnterFullScreenNotification);
id const NSWindowWillExitFullScreenNotification =
    platform::constantString(platform::NSWindowWillExitFullScreenNotification);
id const NSWindowDidExitFullScreenNotification =
    platform::constantString(platform::NSWindowDidExitFullScreenNotification);
}

namespace {
using namespace platform::testing;

void post(const NSNotificationName &name, const std::shared_ptr<NSWindow> &window) {
  NSNotificationCenter::defaultCenter()->postNotificationName(name, window);
}
} // namespace

bool NSWindow::canGoFullScreen() const {
  return (styleMask_ & NSWindowStyleMaskTitled) && (styleMask_ & NSWindowStyleMaskResizable) &&
         !(collectionBehavior_ & NSWindowCollectionBehaviorFullScreenNone);
}

void NSWindow::toggleFullScreen(const NSObjectRef &) {
  bool leaving = styleMask_ & NSWindowStyleMaskFullScreen;
  if ((!canGoFullScreen() && !leaving) || inTransition_ || !isVisible())
    return;
  auto keep = self<NSWindow>();
  inTransition_ = true;
  if (!(styleMask_ & NSWindowStyleMaskFullScreen)) {
    post(platform::NSWindowWillEnterFullScreenNotification, keep);
    windowedFrame_ = frame_;
    auto target = screen() ? screen() : NSScreen::mainScreen();
    setStyleMask(styleMask_ | NSWindowStyleMaskFullScreen);
    setFrame(target->frame(), true);
    finishTransition(kFullScreenTransitionDuration,
                     platform::NSWindowDidEnterFullScreenNotification);
  } else {
    post(platform::NSWindowWillExitFullScreenNotification, keep);
    setStyleMask(styleMask_ & ~NSWindowStyleMaskFullScreen);
    setFrame(windowedFrame_, true);
    finishTransition(kFullScreenTransitionDuration,
                     platform::NSWindowDidExitFullScreenNotification);
  }
}
