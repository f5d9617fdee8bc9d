#include "appkit/NSApplication.h"
#include "appkit/NSEvent.h"
#include "appkit/NSWindow.h"
#include "objc/Methods.h"

void NSWindow::sendEvent(const std::shared_ptr<NSEvent> &event) {
  if (!event)
    return;
  auto keep = self<NSWindow>();
  // The view may be of a class made at run time: it hears the event as a
  // message.
  id object = event->objcObject();
  switch (event->type()) {
  case NSEventTypeLeftMouseDown: {
    // The frame's resize corner comes before the views under it.
    if (startsLiveResize(*event)) {
      mouseDownView_.reset();
      trackLiveResize(event);
      break;
    }
    auto view = rootView_->hitTest(event->locationInWindow());
    mouseDownView_ = view;
    if (view)
      platform::sendMessage(*view, "mouseDown:", object);
    break;
  }
  case NSEventTypeLeftMouseDragged:
    if (auto view = mouseDownView_.lock())
      platform::sendMessage(*view, "mouseDragged:", object);
    break;
  case NSEventTypeLeftMouseUp:
    if (auto view = mouseDownView_.lock())
      platform::sendMessage(*view, "mouseUp:", object);
    mouseDownView_.reset();
    break;
  }
}

void NSWindow::performWindowDragWithEvent(const std::shared_ptr<NSEvent> &event) {
  if (!event || !platform::NSApp)
    return;
  auto keep = self<NSWindow>();
  NSPoint start = event->locationOnScreen();
  NSPoint origin = frame_.origin;
  for (;;) {
    auto next = platform::nextTrackedMouseEvent();
    if (!next)
      break;
    NSPoint at = next->locationOnScreen();
    setFrameOrigin({origin.x + at.x - start.x, origin.y + at.y - start.y});
    if (next->type() == NSEventTypeLeftMouseUp)
      break;
  }
  // The drag consumed the rest of the gesture, the mouse-up included.
  mouseDownView_.reset();
}

void NSTitlebarView::mouseDown(const std::shared_ptr<NSEvent> &event) {
  if (auto w = window())
    w->performWindowDragWithEvent(event);
}
