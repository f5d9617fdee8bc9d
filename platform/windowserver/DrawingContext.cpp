#include "windowserver/DrawingContext.h"

#include "appkit/NSAppearance.h"
#include "appkit/NSWindow.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace platform {

namespace {
// Device coordinates cairo can still hold in its 24.8 fixed point, with room
// for what is drawn around the origin.
constexpr double kDeviceReach = 1 << 22;

bool withinReach(const cairo_matrix_t &m) {
  for (double entry : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0})
    if (!(std::abs(entry) <= kDeviceReach))
      return false;
  // A transform that folds the plane onto a line or a point (a determinant of
  // 0, or one too small to tell from it) shows nothing; cairo takes none, and
  // a context given one draws nothing more at all.
  if (!std::isnormal(m.xx * m.yy - m.yx * m.xy))
    return false;
  cairo_matrix_t inverse = m;
  return cairo_matrix_invert(&inverse) == CAIRO_STATUS_SUCCESS;
}
} // namespace

bool enterDrawableSpace(cairo_t *cr, const cairo_matrix_t &transform) {
  cairo_matrix_t current, moved;
  cairo_get_matrix(cr, &current);
  cairo_matrix_multiply(&moved, &transform, &current);
  if (!withinReach(moved))
    return false;
  cairo_set_matrix(cr, &moved);
  return true;
}

bool drawsDark(const DrawingContext &context) {
  auto appearance = context.window.effectiveAppearance();
  return appearance && appearance->name() == NSAppearanceNameDarkAqua;
}

void setSourceColor(cairo_t *cr, const CGColor &color) {
  cairo_set_source_rgba(cr, color.red(), color.green(), color.blue(), color.alpha());
}

void addRoundedRectangle(cairo_t *cr, CGRect rect, CGFloat radius) {
  rect = CGRectStandardize(rect);
  CGFloat fit = std::min(rect.size.width, rect.size.height) / 2;
  radius = radius > 0 ? std::min(radius, fit) : 0;
  double x = rect.origin.x, y = rect.origin.y, w = rect.size.width, h = rect.size.height;
  if (radius == 0) {
    cairo_rectangle(cr, x, y, w, h);
    return;
  }
  constexpr double quarter = std::numbers::pi / 2;
  cairo_new_sub_path(cr);
  cairo_arc(cr, x + w - radius, y + radius, radius, -quarter, 0);
  cairo_arc(cr, x + w - radius, y + h - radius, radius, 0, quarter);
  cairo_arc(cr, x + radius, y + h - radius, radius, quarter, 2 * quarter);
  cairo_arc(cr, x + radius, y + radius, radius, 2 * quarter, 3 * quarter);
  cairo_close_path(cr);
}

} // namespace platform
