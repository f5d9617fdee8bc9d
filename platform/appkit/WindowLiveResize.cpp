#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"
#include "objc/Methods.h"
#include "testing/Defaults.h"

#include <algorithm>

using namespace platform::testing;

bool NSWindow::startsLiveResize(const NSEvent &mouseDown) const {
  if (!(styleMask_ & NSWindowStyleMaskResizable) || (styleMask_ & NSWindowStyleMaskFullScreen))
    return false;
  NSPoint at = mouseDown.locationInWindow();
  return at.x >= frame_.size.width - kResizeCornerSize && at.x < frame_.size.width && at.y >= 0 &&
         at.y < kResizeCornerSize;
}

void NSWindow::setInLiveResize(bool inLiveResize) {
  auto keep = self<NSWindow>();
  inLiveResize_ = inLiveResize;
  auto center = NSNotificationCenter::defaultCenter();
  if (inLiveResize)
    center->postNotificationName(platform::NSWindowWillStartLiveResizeNotification, keep);
  for (auto &view : platform::viewTree(rootView_))
    platform::sendMessage(*view, inLiveResize ? "viewWillStartLiveResize" : "viewDidEndLiveResize");
  if (!inLiveResize)
    center->postNotificationName(platform::NSWindowDidEndLiveResizeNotification, keep);
}

// The lower-right corner follows the mouse and the top-left corner stays;
// the content never gets smaller than its minimum size.
void NSWindow::trackLiveResize(const std::shared_ptr<NSEvent> &mouseDown) {
  if (!platform::NSApp)
    return;
  auto keep = self<NSWindow>();
  NSRect start = frame_;
  NSPoint from = mouseDown->locationOnScreen();
  NSSize smallest = frameRectForContentRect({{0, 0}, contentMinSize_}).size;
  CGFloat top = start.origin.y + start.size.height;
  setInLiveResize(true);
  for (;;) {
    auto next = platform::nextTrackedMouseEvent();
    if (!next)
      break;
    NSPoint at = next->locationOnScreen();
    CGFloat width = std::max(start.size.width + at.x - from.x, smallest.width);
    CGFloat height = std::max(start.size.height - (at.y - from.y), smallest.height);
    setFrame({{start.origin.x, top - height}, {width, height}}, true);
    if (next->type() == NSEventTypeLeftMouseUp)
      break;
  }
  setInLiveResize(false);
}
