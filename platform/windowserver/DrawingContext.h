#pragma once

#include "foundation/CGGeometry.h"
#include "quartzcore/CGColor.h"

#include <cairo.h>

class NSWindow;

namespace platform {

// Where one window is being drawn: cairo's user space is the coordinate
// system of the view or layer being drawn, in points.
struct DrawingContext {
  cairo_t *cr;
  const NSWindow &window;
  // What lies behind the window on the screen, in the device space of cr;
  // null while the window is drawn for the shape of its shadow.
  cairo_surface_t *behind;
};

// Whether the window's effective appearance is the dark one, in which the
// kinds of view the platform draws itself take their dark colours.
bool drawsDark(const DrawingContext &context);

void setSourceColor(cairo_t *cr, const CGColor &color);
// Moves cr's user space by transform (applied to a point first, before the
// current one) when the result can be drawn: finite, invertible and within
// the reach of cairo's fixed-point device space. Otherwise leaves cr as it
// is and returns false: what would be drawn there is left out, as the
// platform shows nothing for a layer scaled to zero, and cr never takes on
// an error that would end all drawing on it.
bool enterDrawableSpace(cairo_t *cr, const cairo_matrix_t &transform);
// A rectangle with rounded corners; a radius that does not fit is reduced
// to fit, and one that is not a positive number gives square corners.
void addRoundedRectangle(cairo_t *cr, CGRect rect, CGFloat radius);

} // namespace platform
