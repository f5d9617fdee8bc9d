#pragma once

#include "frameworks/AppKit.h"

// Moves the close, minimise and zoom buttons as a row: the close button's
// left edge to x, the row's centre y points below the window's top edge.
// False, with nothing changed, without the three buttons in a title bar or
// for a position that is not finite or gives frames that are not.
bool placeTrafficLights(NS::Window *window, double x, double y);

// Keeps the window's buttons at (x, y): whenever the title bar is laid out
// again (resize, zoom, full screen, a new title), the placement is applied
// again once that layout is done, until the window closes or another
// position replaces this one.
void keepTrafficLightsAt(NS::Window *window, double x, double y);
