#pragma once

#include "foundation/CGGeometry.h"

#include <string>

class NSWindow;

// What a user does with the mouse: events posted to the application's queue
// and delivered as its event loop would, a sixtieth of a second apart in
// manual time. Each returns what the mouse went down on. Main thread only.

// Mouse down at from, drags in steps by the given distance, mouse up; both
// in the window's coordinates.
std::string dragInWindow(NSWindow &window, NSPoint from, NSPoint by);
// The mouse moves to at, in the window's coordinates; also over the title
// bar while full screen has it in a window of its own. Says which buttons
// show their glyphs then.
std::string hoverInWindow(NSWindow &window, NSPoint at);
// Drags the window's lower-right resize corner until its content has the
// given size, in steps.
std::string dragResizeCorner(NSWindow &window, NSSize contentSize);
// Clicks the middle of the zoom button, with Option held or not; nothing
// when it has none.
std::string clickZoomButton(NSWindow &window, bool option);
