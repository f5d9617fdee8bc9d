#include "appkit/NSWindow.h"
#include "windowserver/DrawnKinds.h"

namespace platform {

namespace {
struct TitlebarColors {
  double bar[3];
  // The hairline that parts the title bar from the content.
  double hairline[3];
};
constexpr TitlebarColors kLightTitlebar{{0.90, 0.90, 0.91}, {0.78, 0.78, 0.79}};
constexpr TitlebarColors kDarkTitlebar{{0.21, 0.21, 0.22}, {0.06, 0.06, 0.06}};
} // namespace

void drawTitlebar(const DrawingContext &context, const NSView &titlebar) {
  if (context.window.titlebarAppearsTransparent())
    return;
  const TitlebarColors &colors = drawsDark(context) ? kDarkTitlebar : kLightTitlebar;
  cairo_t *cr = context.cr;
  NSRect bounds = titlebar.bounds();
  cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
  cairo_set_source_rgb(cr, colors.bar[0], colors.bar[1], colors.bar[2]);
  cairo_fill(cr);
  cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, 1);
  cairo_set_source_rgb(cr, colors.hairline[0], colors.hairline[1], colors.hairline[2]);
  cairo_fill(cr);
}

} // namespace platform
