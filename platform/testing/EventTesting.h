#pragma once

#include "appkit/NSEvent.h"
#include "foundation/CGGeometry.h"

#include <memory>

class NSButton;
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

// The mouse moves to a point in the window's coordinates, no button down:
// the move is posted and delivered.
void moveMouse(const NSWindow &window, NSPoint locationInWindow);

// Whether the button draws its glyphs, the mouse being in its group's hover
// area at its last move; false for a hidden button or none.
bool showsHoverGlyphs(const NSButton *button);

} // namespace platform::testing
