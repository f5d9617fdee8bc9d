#pragma once

#include "windowserver/DrawingContext.h"

class NSView;

namespace platform {

// What lies behind the window under the view's bounds, blurred by
// blurRadius points, within a rounded rectangle of cornerRadius (0: square).
void drawBlurredBackdrop(const DrawingContext &context, const NSView &view, NSRect bounds,
                         double blurRadius, CGFloat cornerRadius);

} // namespace platform
