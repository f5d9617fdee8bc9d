#include "appkit/NSWindow.h"
#include "windowserver/DrawnKinds.h"

#include <algorithm>

namespace platform {

namespace {
struct TitlebarColors {
  double bar[3];
  // The hairline that parts the title bar from the content.
  double hairline[3];
  double title[3];
};
constexpr TitlebarColors kLightTitlebar{{0.90, 0.90, 0.91}, {0.78, 0.78, 0.79}, {0.30, 0.30, 0.32}};
constexpr TitlebarColors kDarkTitlebar{{0.21, 0.21, 0.22}, {0.06, 0.06, 0.06}, {0.80, 0.80, 0.82}};

// The stand-in draws no text: a title shows as a bar, centred, as long as
// the title.
constexpr CGFloat kTitleCharacterWidth = 7;
constexpr CGFloat kTitleThickness = 6;
// Room kept free for the buttons on the left and as much on the right.
constexpr CGFloat kTitleSideRoom = 80;

void drawTitle(const DrawingContext &context, const NSView &titlebar,
               const TitlebarColors &colors) {
  const NSWindow &window = context.window;
  if (window.titleVisibility() != NSWindowTitleVisible || window.title().empty())
    return;
  NSRect bounds = titlebar.bounds();
  CGFloat width = std::min<CGFloat>(kTitleCharacterWidth * window.title().size(),
                                    bounds.size.width - 2 * kTitleSideRoom);
  if (width <= 0)
    return;
  cairo_t *cr = context.cr;
  cairo_rectangle(cr, bounds.origin.x + (bounds.size.width - width) / 2,
                  bounds.origin.y + (bounds.size.height - kTitleThickness) / 2, width,
                  kTitleThickness);
  cairo_set_source_rgb(cr, colors.title[0], colors.title[1], colors.title[2]);
  cairo_fill(cr);
}
} // namespace

// A transparent title bar shows what lies under it, its title and buttons
// still drawn.
void drawTitlebar(const DrawingContext &context, const NSView &titlebar) {
  const TitlebarColors &colors = drawsDark(context) ? kDarkTitlebar : kLightTitlebar;
  if (!context.window.titlebarAppearsTransparent()) {
    cairo_t *cr = context.cr;
    NSRect bounds = titlebar.bounds();
    cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
    cairo_set_source_rgb(cr, colors.bar[0], colors.bar[1], colors.bar[2]);
    cairo_fill(cr);
    cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, 1);
    cairo_set_source_rgb(cr, colors.hairline[0], colors.hairline[1], colors.hairline[2]);
    cairo_fill(cr);
  }
  drawTitle(context, titlebar, colors);
}

} // namespace platform
