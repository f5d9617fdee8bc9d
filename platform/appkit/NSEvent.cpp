#include "appkit/NSEvent.h"

#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"

std::shared_ptr<NSEvent> NSEvent::mouseEventWithType(NSEventType type, NSPoint location,
                                                     NSTimeInterval timestamp,
                                                     NSInteger windowNumber, NSInteger clickCount) {
  auto event = alloc<NSEvent>();
  event->type_ = type;
  event->locationInWindow_ = location;
  event->locationOnScreen_ = location;
  event->timestamp_ = timestamp;
  event->windowNumber_ = windowNumber;
  event->clickCount_ = clickCount;
  if (auto window = platform::NSApp ? platform::NSApp->windowWithWindowNumber(windowNumber) : nullptr) {
    event->window_ = window;
    NSPoint origin = window->frame().origin;
    event->locationOnScreen_ = {origin.x + location.x, origin.y + location.y};
  }
  return event;
}

NS_IMPLEMENT_CLASS(NSEvent, NSObject) {}
