#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"
#include "testing/Defaults.h"

#include <algorithm>

namespace {
using namespace platform::testing;

std::vector<std::shared_ptr<NSView>> viewTree(const std::shared_ptr<NSView> &root) {
  std::vector<std::shared_ptr<NSView>> views;
  auto collect = [&](auto &&collect, const std::shared_ptr<NSView> &view) -> void {
    views.push_back(view);
    for (auto &subview : view->subviews())
      collect(collect, subview);
  };
  collect(collect, root);
  return views;
}
} // namespace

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
    center->postNotificationName(NSWindowWillStartLiveResizeNotification, keep);
  for (auto &view : viewTree(rootView_)) {
    if (inLiveResize)
      view->viewWillStartLiveResize();
    else
      view->viewDidEndLiveResize();
  }
  if (!inLiveResize)
    center->postNotificationName(NSWindowDidEndLiveResizeNotification, keep);
}

// The lower-right corner follows the mouse and the top-left corner stays;
// the content never gets smaller than its minimum size.
void NSWindow::trackLiveResize(const std::shared_ptr<NSEvent> &mouseDown) {
  if (!NSApp)
    return;
  auto keep = self<NSWindow>();
  NSRect start = frame_;
  NSPoint from = mouseDown->locationOnScreen();
  NSSize smallest = frameRectForContentRect({{0, 0}, contentMinSize_}).size;
  CGFloat top = start.origin.y + start.size.height;
  setInLiveResize(true);
  for (;;) {
    auto next =
        NSApp->nextEventMatchingMask(NSEventMaskLeftMouseDragged | NSEventMaskLeftMouseUp,
                                     NSDate::distantFuture(), NSEventTrackingRunLoopMode, true);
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
