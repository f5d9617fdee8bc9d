#include "appkit/NSView.h"
#include "windowserver/DrawnKinds.h"

#include <algorithm>

namespace platform {

namespace {
constexpr double kHeaderHeight = 56;
constexpr double kMargin = 32;
constexpr double kLineHeight = 10;
constexpr double kLineGap = 12;

struct PageColors {
  double page[3], header[3], text[3];
};
constexpr PageColors kLightPage{{1, 1, 1}, {0.23, 0.45, 0.86}, {0.82, 0.83, 0.85}};
constexpr PageColors kDarkPage{{0.12, 0.12, 0.13}, {0.16, 0.32, 0.64}, {0.34, 0.35, 0.38}};

void setColor(cairo_t *cr, const double (&color)[3]) {
  cairo_set_source_rgb(cr, color[0], color[1], color[2]);
}
} // namespace

// The stand-in loads no pages: a web view shows the same placeholder page,
// a page with a header band and lines of text, light or dark as the page
// follows the window's appearance.
void drawWebPage(const DrawingContext &context, const NSView &webView) {
  const PageColors &colors = drawsDark(context) ? kDarkPage : kLightPage;
  cairo_t *cr = context.cr;
  NSRect b = webView.bounds();
  // Distances from the top of the page, whichever way the view's y runs.
  auto band = [&](double top, double height, double left, double width) {
    double y = webView.isFlipped() ? b.origin.y + top : b.origin.y + b.size.height - top - height;
    cairo_rectangle(cr, b.origin.x + left, y, width, height);
  };
  band(0, b.size.height, 0, b.size.width);
  setColor(cr, colors.page);
  cairo_fill(cr);
  band(0, std::min(kHeaderHeight, b.size.height), 0, b.size.width);
  setColor(cr, colors.header);
  cairo_fill(cr);
  const double widths[] = {0.9, 0.75, 0.85, 0.6};
  double text = b.size.width - 2 * kMargin;
  double top = kHeaderHeight + kMargin;
  for (int line = 0; text > 0 && top + kLineHeight <= b.size.height - kMargin; ++line) {
    band(top, kLineHeight, kMargin, text * widths[line % 4]);
    top += kLineHeight + kLineGap;
  }
  setColor(cr, colors.text);
  cairo_fill(cr);
}

} // namespace platform
