#include "appkit/NSControl.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowStyles.h"
#include "windowserver/DrawnKinds.h"

#include <algorithm>
#include <numbers>

namespace platform {

namespace {
struct ButtonColor {
  double red, green, blue;
};
constexpr ButtonColor kCloseColor{1.00, 0.37, 0.34};
constexpr ButtonColor kMiniaturizeColor{1.00, 0.74, 0.18};
constexpr ButtonColor kZoomColor{0.16, 0.78, 0.25};
constexpr ButtonColor kDisabledColor{0.80, 0.80, 0.80};
} // namespace

// A title-bar button is a filled circle in its colour, grey while disabled;
// buttons that are not the window's standard buttons draw nothing here.
void drawWindowButton(const DrawingContext &context, const NSView &button) {
  const ButtonColor *color = nullptr;
  const std::pair<NSWindowButton, const ButtonColor *> kinds[] = {
      {NSWindowCloseButton, &kCloseColor},
      {NSWindowMiniaturizeButton, &kMiniaturizeColor},
      {NSWindowZoomButton, &kZoomColor}};
  for (auto [kind, kindColor] : kinds)
    if (context.window.standardWindowButton(kind).get() == &button)
      color = kindColor;
  if (!color)
    return;
  if (!static_cast<const NSButton &>(button).isEnabled())
    color = &kDisabledColor;
  NSRect bounds = button.bounds();
  CGFloat radius =
      std::min({titlebarMetrics().buttonDiameter, bounds.size.width, bounds.size.height}) / 2;
  cairo_t *cr = context.cr;
  cairo_new_sub_path(cr);
  cairo_arc(cr, bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2,
            radius, 0, 2 * std::numbers::pi);
  cairo_set_source_rgb(cr, color->red, color->green, color->blue);
  cairo_fill(cr);
}

} // namespace platform
