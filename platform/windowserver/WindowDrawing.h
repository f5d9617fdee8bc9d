#pragma once

#include "windowserver/DrawingContext.h"

class NSWindow;

namespace platform {

class WindowShadows;

// A titled window's corners are rounded at its system's radius, out of full
// screen; other windows are square (0).
CGFloat windowCornerRadius(const NSWindow &window);

// The window's own pixels, in its coordinates (points, origin at the bottom
// left of its frame): its background, then its view tree, clipped to the
// frame and its rounded corners.
void drawWindowContents(const DrawingContext &context);

// The window where it is on the screen, user space being screen points, with
// its shadow beneath it and all of it at the window's alpha. behind is what
// the screen shows so far.
void drawWindow(cairo_t *cr, const NSWindow &window, cairo_surface_t *behind,
                WindowShadows &shadows);

} // namespace platform
