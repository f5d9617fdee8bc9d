#include "appkit/NSView.h"
#include "windowserver/DrawnKinds.h"

#include <algorithm>

namespace platform {

namespace {
constexpr double kHeaderHeight = 56;
constexpr double kMargin = 32;
constexpr double kLineHeight = 10;
constexpr double kLineGap = 12;
} // namespace

// The stand-in loads no pages: a web view shows the same placeholder page,
// a white page with a header band and grey lines of text.
void drawWebPage(const DrawingContext &context, const NSView &webView) {
  cairo_t *cr = context.cr;
  NSRect b = webView.bounds();
  // Distances from the top of the page, whichever way the view's y runs.
  auto band = [&](double top, double height, double left, double width) {
    double y = webView.isFlipped() ? b.origin.y + top : b.origin.y + b.size.height - top - height;
    cairo_rectangle(cr, b.origin.x + left, y, width, height);
  };
  band(0, b.size.height, 0, b.size.width);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill(cr);
  band(0, std::min(kHeaderHeight, b.size.height), 0, b.size.width);
  cairo_set_source_rgb(cr, 0.23, 0.45, 0.86);
  cairo_fill(cr);
  const double widths[] = {0.9, 0.75, 0.85, 0.6};
  double text = b.size.width - 2 * kMargin;
  double top = kHeaderHeight + kMargin;
  for (int line = 0; text > 0 && top + kLineHeight <= b.size.height - kMargin; ++line) {
    band(top, kLineHeight, kMargin, text * widths[line % 4]);
    top += kLineHeight + kLineGap;
  }
  cairo_set_source_rgb(cr, 0.82, 0.83, 0.85);
  cairo_fill(cr);
}

} // namespace platform
