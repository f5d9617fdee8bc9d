#pragma once

#include "frameworks/AppKit.h"

// Moves the close, minimise and zoom buttons as a row: the close button's
// left edge to x, the row's centre y points below the window's top edge (a
// y under half a button's height puts the row against that edge), setting
// only the frames that differ from those (moved says whether any did).
// False, with nothing changed, without the three buttons in a title bar
// whose container is an NSTitlebarContainerView of the window's frame view
// as wide as the window, or for a position that is not finite or gives
// frames that are not.
// While the title bar is in full screen's toolbar window, nothing moves.
// The buttons' pitch is measured from their frames, or is the one given: a
// layout part-way through has moved some of them only.
bool placeTrafficLights(NS::Window *window, double x, double y, bool *moved = nullptr,
                        const CGFloat *pitch = nullptr);

// Keeps the window's buttons at (x, y): whenever the title bar is laid out
// again (resize, zoom, leaving full screen, a new title), the placement is
// applied again as the layout moves them, before the window is drawn, and
// once more on the next turn, until the window closes or another position
// replaces this one, also one set by another copy of the library.
void keepTrafficLightsAt(NS::Window *window, double x, double y);
