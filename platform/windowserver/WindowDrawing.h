#pragma once

#include "windowserver/DrawingContext.h"

class NSWindow;

namespace platform {

class WindowShadows;

// The window's own pixels, in its coordinates (points, origin at the bottom
// left of its frame): its background, then its view tree, clipped to the
// frame.
void drawWindowContents(const DrawingContext &context);

// The window where it is on the screen, user space being screen points, with
// its shadow beneath it and all of it at the window's alpha. behind is what
// the screen shows so far.
void drawWindow(cairo_t *cr, const NSWindow &window, cairo_surface_t *behind,
                WindowShadows &shadows);

} // namespace platform
