#pragma once

#include "windowserver/DrawingContext.h"

class NSView;

namespace platform {

// Draws a view and its subtree back to front; user space is the coordinate
// system of the view's superview (of the window, for the root view).
void drawView(const DrawingContext &context, const NSView &view);

} // namespace platform
