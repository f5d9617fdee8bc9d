#include "testing/EventTesting.h"

#include "ProcessState.h"
#include "appkit/NSApplication.h"
#include "appkit/NSControl.h"
#include "appkit/NSWindow.h"
#include "foundation/NSThread.h"

#include <cstdio>
#include <cstdlib>

namespace platform::testing {

std::shared_ptr<NSEvent> postMouseEvent(NSEventType type, const NSWindow &window,
                                        NSPoint locationInWindow, double timestamp,
                                        NSInteger clickCount, NSEventModifierFlags modifierFlags) {
  requireMainThread("platform::testing::postMouseEvent");
  if (!platform::NSApp) {
    std::fprintf(stderr, "postMouseEvent needs the shared application\n");
    std::abort();
  }
  auto event = NSEvent::mouseEventWithType(type, locationInWindow, modifierFlags, timestamp,
                                           window.windowNumber(), clickCount);
  platform::NSApp->postEvent(event, false);
  return event;
}

void deliverPostedEvents() {
  requireMainThread("platform::testing::deliverPostedEvents");
  auto app = NSApplication::sharedApplication();
  while (!app->events_.empty())
    app->sendEvent(app->nextEventMatchingMask(NSEventMaskAny, NSDate::distantFuture(),
                                              platform::NSDefaultRunLoopMode, true));
}

void moveMouse(const NSWindow &window, NSPoint locationInWindow) {
  auto &clock = platform::state().clock;
  postMouseEvent(NSEventTypeMouseMoved, window, locationInWindow, clock.now());
  deliverPostedEvents();
}

bool showsHoverGlyphs(const NSButton *button) {
  if (!button || button->isHidden())
    return false;
  auto titlebar = std::dynamic_pointer_cast<NSTitlebarView>(button->superview());
  return titlebar && titlebar->showsButtonGlyphs();
}

} // namespace platform::testing
