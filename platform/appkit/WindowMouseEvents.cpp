#include "appkit/NSApplication.h"
#include "appkit/NSControl.h"
#include "appkit/NSEvent.h"
#include "appkit/NSWindow.h"
#include "objc/Methods.h"

#include <array>
#include <limits>

namespace {
// What each button's events are called, left, right and other.
struct ButtonEvents {
  NSEventType down, dragged, up;
  const char *downSelector, *draggedSelector, *upSelector;
};
constexpr std::array<ButtonEvents, 3> kButtons{{
    {NSEventTypeLeftMouseDown, NSEventTypeLeftMouseDragged, NSEventTypeLeftMouseUp,
     "mouseDown:", "mouseDragged:", "mouseUp:"},
    {NSEventTypeRightMouseDown, NSEventTypeRightMouseDragged, NSEventTypeRightMouseUp,
     "rightMouseDown:", "rightMouseDragged:", "rightMouseUp:"},
    {NSEventTypeOtherMouseDown, NSEventTypeOtherMouseDragged, NSEventTypeOtherMouseUp,
     "otherMouseDown:", "otherMouseDragged:", "otherMouseUp:"},
}};
} // namespace

void NSWindow::sendEvent(const std::shared_ptr<NSEvent> &event) {
  if (!event)
    return;
  auto keep = self<NSWindow>();
  // The view may be of a class made at run time: it hears the event as a
  // message.
  id object = event->objcObject();
  NSEventType type = event->type();
  if (type == NSEventTypeLeftMouseDown) {
    leftMouseDown(event);
    return;
  }
  if (type == NSEventTypeMouseMoved) {
    for (auto &view : platform::viewTree(rootView_))
      if (auto titlebar = std::dynamic_pointer_cast<NSTitlebarView>(view))
        titlebar->mouseMovedTo(event->locationInWindow());
    return;
  }
  if (type == NSEventTypeScrollWheel) {
    if (auto view = rootView_->hitTest(event->locationInWindow()))
      platform::sendMessage(*view, "scrollWheel:", object);
    return;
  }
  for (std::size_t i = 0; i < kButtons.size(); ++i) {
    const ButtonEvents &button = kButtons[i];
    if (type == button.down) {
      auto view = rootView_->hitTest(event->locationInWindow());
      mouseDownViews_[i] = view;
      if (view)
        platform::sendMessage(*view, button.downSelector, object);
    } else if (type == button.dragged || type == button.up) {
      if (auto view = mouseDownViews_[i].lock())
        platform::sendMessage(*view, type == button.up ? button.upSelector : button.draggedSelector,
                              object);
      if (type == button.up)
        mouseDownViews_[i].reset();
    }
  }
}

void NSWindow::leftMouseDown(const std::shared_ptr<NSEvent> &event) {
  auto &pressed = mouseDownViews_[0];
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
    pressed.reset();
    trackLiveResize(event);
    return;
  }
  NSPoint at = event->locationInWindow();
  auto view = rootView_->hitTest(at);
  // Under a transparent title bar, what the content leaves to the window's
  // background is the title bar's to drag.
  if (auto titlebar = titlebarOverContent();
      titlebar && view && !view->isDescendantOf(*titlebar) &&
      NSPointInRect(at, titlebar->frame()) &&
      platform::sendMessage<bool>(*view, "mouseDownCanMoveWindow"))
    view = titlebarView_;
  id object = event->objcObject();
  if (view && firstMouse && !platform::sendMessage<bool>(*view, "acceptsFirstMouse:", object))
    view.reset();
  pressed = view;
  if (view)
    platform::sendMessage(*view, "mouseDown:", object);
}

std::shared_ptr<NSView> NSWindow::titlebarOverContent() const {
  if (!titlebarContainer_ || titlebarContainer_->superview() != rootView_ ||
      !(styleMask_ & NSWindowStyleMaskFullSizeContentView))
    return nullptr;
  return titlebarContainer_;
}

std::shared_ptr<NSView> NSThemeFrame::hitTest(NSPoint point) {
  auto w = window();
  auto titlebar = w ? w->titlebarOverContent() : nullptr;
  if (!titlebar || isHidden() || !NSPointInRect(point, frame()))
    return NSView::hitTest(point);
  NSPoint local = pointFromSuperview(point);
  std::shared_ptr<NSView> inTitlebar;
  {
    platform::AutoreleaseScope pool;
    inTitlebar =
        platform::objectArgument<NSView>(platform::sendMessage<id>(*titlebar, "hitTest:", local));
  }
  if (std::dynamic_pointer_cast<NSControl>(inTitlebar))
    return inTitlebar;
  if (auto hit = hitTestSubviews(local, titlebar.get()))
    return hit;
  return inTitlebar ? inTitlebar : self<NSView>();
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
  mouseDownViews_[0].reset();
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

void NSTitlebarView::updateTrackingAreas() {
  constexpr CGFloat inf = std::numeric_limits<CGFloat>::infinity();
  NSRect area{{inf, inf}, {0, 0}};
  for (auto &subview : subviews())
    if (std::dynamic_pointer_cast<NSButton>(subview) && !subview->isHidden())
      area = CGRectUnion(area, subview->frame());
  buttonGroupArea_ = area;
}

void NSTitlebarView::mouseMovedTo(NSPoint inWindow) {
  mouseInside_ = NSPointInRect(convertPointFromView(inWindow, nullptr), buttonGroupArea_);
}
