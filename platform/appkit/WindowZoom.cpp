#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"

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

void NSWindow::zoom(const NSObjectRef &) {
  auto target = screen() ? screen() : NSScreen::mainScreen();
  if (isZoomed()) {
    if (userFrame_)
      setFrame(*userFrame_, true);
    return;
  }
  userFrame_ = frame_;
  setFrame(target->visibleFrame(), true);
}
