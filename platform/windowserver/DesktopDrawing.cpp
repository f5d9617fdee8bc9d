#include "windowserver/DesktopDrawing.h"

#include "testing/Defaults.h"

namespace platform {

void drawDesktop(cairo_t *cr, CGRect frame) {
  using testing::kDesktopBottomColor;
  using testing::kDesktopTopColor;
  cairo_pattern_t *gradient =
      cairo_pattern_create_linear(0, CGRectGetMinY(frame), 0, CGRectGetMaxY(frame));
  cairo_pattern_add_color_stop_rgb(gradient, 0, kDesktopBottomColor[0], kDesktopBottomColor[1],
                                   kDesktopBottomColor[2]);
  cairo_pattern_add_color_stop_rgb(gradient, 1, kDesktopTopColor[0], kDesktopTopColor[1],
                                   kDesktopTopColor[2]);
  cairo_rectangle(cr, frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
  cairo_set_source(cr, gradient);
  cairo_fill(cr);
  cairo_pattern_destroy(gradient);
}

} // namespace platform
