#include "windowserver/DrawingContext.h"

#include <algorithm>
#include <numbers>

namespace platform {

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
