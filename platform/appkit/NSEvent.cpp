#include "appkit/NSEvent.h"

#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"
#include "objc/Methods.h"

std::shared_ptr<NSEvent> NSEvent::mouseEventWithType(NSEventType type, NSPoint location,
                                                     NSEventModifierFlags modifierFlags,
                                                     NSTimeInterval timestamp,
                                                     NSInteger windowNumber, NSInteger clickCount) {
  auto event = alloc<NSEvent>();
  event->type_ = type;
  event->locationInWindow_ = location;
  event->locationOnScreen_ = location;
  event->timestamp_ = timestamp;
  event->windowNumber_ = windowNumber;
  event->clickCount_ = clickCount;
  event->modifierFlags_ = modifierFlags;
  if (auto window =
          platform::NSApp ? platform::NSApp->windowWithWindowNumber(windowNumber) : nullptr) {
    event->window_ = window;
    NSPoint origin = window->frame().origin;
    event->locationOnScreen_ = {origin.x + location.x, origin.y + location.y};
  }
  return event;
}

NS_IMPLEMENT_CLASS(NSEvent, NSObject) {
  using namespace platform;
  method<&NSEvent::type>(cls, "type");
  method<&NSEvent::locationInWindow>(cls, "locationInWindow");
  method<&NSEvent::timestamp>(cls, "timestamp");
  method<&NSEvent::windowNumber>(cls, "windowNumber");
  method<&NSEvent::window>(cls, "window");
  method<&NSEvent::clickCount>(cls, "clickCount");
  method<&NSEvent::modifierFlags>(cls, "modifierFlags");
}
