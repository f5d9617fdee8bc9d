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
    // A click in an inactive window activates it first; it goes on to the
    // view under it only where that view takes the first mouse.
    bool firstMouse = canBecomeKeyWindow() && !isKeyWindow();
    if (firstMouse) {
      if (platform::NSApp && !platform::NSApp->isActive())
        platform::NSApp->activate();
      makeKeyAndOrderFront(nullptr);
    }
    // The frame's resize corner comes before the views under it.
    if (startsLiveResize(*event)) {
      mouseDownView_.reset();
      trackLiveResize(event);
      break;
    }
    auto view = rootView_->hitTest(event->locationInWindow());
    if (view && firstMouse && !platform::sendMessage<bool>(*view, "acceptsFirstMouse:", object))
      view.reset();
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
  auto w = window();
  if (!w || !event)
    return;
  if (event->clickCount() == 2)
    w->titlebarDoubleClicked();
  else
    w->performWindowDragWithEvent(event);
}
