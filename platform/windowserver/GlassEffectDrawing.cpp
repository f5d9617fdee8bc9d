#include "appkit/NSGlassEffectView.h"
#include "windowserver/BackdropDrawing.h"
#include "windowserver/DrawnKinds.h"

#include <array>

namespace platform {

namespace {
// Glass smears what lies behind less than a material does, clear glass
// least.
constexpr double kRegularBlurRadius = 8;
constexpr double kClearBlurRadius = 4;
// The bright edge along the outline, in points, and how much dimmer it is
// at the bottom than at the top, where the light falls.
constexpr double kEdgeWidth = 1.5;
constexpr double kEdgeBottomShare = 0.45;
// How much of the tint's own alpha glass takes on.
constexpr double kRegularTintShare = 0.8;
constexpr double kClearTintShare = 0.5;

// The frosting over what lies behind, by style and appearance.
struct GlassColors {
  std::array<double, 4> frost, edge;
};
constexpr GlassColors kRegularLight{{{1, 1, 1, 0.30}}, {{1, 1, 1, 0.95}}};
constexpr GlassColors kRegularDark{{{0.10, 0.10, 0.12, 0.34}}, {{1, 1, 1, 0.60}}};
constexpr GlassColors kClearLight{{{1, 1, 1, 0.08}}, {{1, 1, 1, 0.85}}};
constexpr GlassColors kClearDark{{{0, 0, 0, 0.10}}, {{1, 1, 1, 0.50}}};

void drawEdge(cairo_t *cr, NSRect bounds, CGFloat radius, const std::array<double, 4> &edge) {
  NSRect inner = CGRectInset(bounds, kEdgeWidth / 2, kEdgeWidth / 2);
  addRoundedRectangle(cr, inner, radius - kEdgeWidth / 2);
  // The view's y grows upwards: its top is its largest y.
  cairo_pattern_t *light =
      cairo_pattern_create_linear(0, CGRectGetMaxY(bounds), 0, CGRectGetMinY(bounds));
  cairo_pattern_add_color_stop_rgba(light, 0, edge[0], edge[1], edge[2], edge[3]);
  cairo_pattern_add_color_stop_rgba(light, 1, edge[0], edge[1], edge[2],
                                    edge[3] * kEdgeBottomShare);
  cairo_set_source(cr, light);
  cairo_set_line_width(cr, kEdgeWidth);
  cairo_stroke(cr);
  cairo_pattern_destroy(light);
}
} // namespace

// What lies behind the window, lightly blurred within the rounded outline,
// frosted, tinted, and a bright edge along the outline. For the window's
// shape the glass is solid.
void drawGlassEffectView(const DrawingContext &context, const NSView &view) {
  auto &glass = static_cast<const NSGlassEffectView &>(view);
  cairo_t *cr = context.cr;
  NSRect bounds = view.bounds();
  CGFloat radius = glass.cornerRadius();
  if (!context.behind) {
    addRoundedRectangle(cr, bounds, radius);
    cairo_set_source_rgba(cr, 0, 0, 0, 1);
    cairo_fill(cr);
    return;
  }
  bool clear = glass.style() == NSGlassEffectViewStyleClear;
  bool dark = drawsDark(context);
  const GlassColors &colors =
      clear ? (dark ? kClearDark : kClearLight) : (dark ? kRegularDark : kRegularLight);
  drawBlurredBackdrop(context, view, bounds, clear ? kClearBlurRadius : kRegularBlurRadius, radius);
  addRoundedRectangle(cr, bounds, radius);
  auto &frost = colors.frost;
  cairo_set_source_rgba(cr, frost[0], frost[1], frost[2], frost[3]);
  cairo_fill(cr);
  if (auto &tint = glass.tintColor()) {
    auto color = tint->resolvedCGColor(dark);
    addRoundedRectangle(cr, bounds, radius);
    cairo_set_source_rgba(cr, color->red(), color->green(), color->blue(),
                          color->alpha() * (clear ? kClearTintShare : kRegularTintShare));
    cairo_fill(cr);
  }
  drawEdge(cr, bounds, radius, colors.edge);
}

} // namespace platform
