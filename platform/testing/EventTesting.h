#pragma once

#include "appkit/NSEvent.h"
#include "foundation/CGGeometry.h"

#include <memory>

class NSWindow;

// Mouse input for tests: events as the window server would post them.
namespace platform::testing {

// Posts a left-mouse event at a point in the window's coordinates, happening
// at timestamp on the platform clock; its screen location is taken from the
// window's frame now. A second click of a double-click counts 2.
std::shared_ptr<NSEvent> postMouseEvent(NSEventType type, const NSWindow &window,
                                        NSPoint locationInWindow, double timestamp,
                                        NSInteger clickCount = 1,
                                        NSEventModifierFlags modifierFlags = 0);

// Takes the posted events in the default mode, as the application's event
// loop does, and sends each on, until none is left. In manual time the clock
// ends at the last event's timestamp.
void deliverPostedEvents();

} // namespace platform::testing
