#pragma once

#include "foundation/CGGeometry.h"

#include <cairo.h>

namespace platform {

// The desktop picture over the screen's frame; user space is screen points.
void drawDesktop(cairo_t *cr, CGRect screenFrame);

} // namespace platform
