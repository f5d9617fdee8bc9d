#include "ProcessState.h"
#include "appkit/NSVisualEffectView.h"
#include "windowserver/BackdropBlurs.h"
#include "windowserver/DrawnKinds.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {
// How far what lies behind is smeared, in points.
constexpr double kBackdropBlurRadius = 20;

// Each material's colour and opacity over what lies behind, in the light
// and the dark appearance.
struct MaterialColors {
  std::array<double, 4> light, dark;
};

MaterialColors materialColors(NSVisualEffectMaterial material) {
  switch (material) {
  case NSVisualEffectMaterialMenu:
  case NSVisualEffectMaterialPopover:
    return {{{0.93, 0.93, 0.94, 0.62}}, {{0.17, 0.17, 0.18, 0.62}}};
  case NSVisualEffectMaterialSidebar:
  case NSVisualEffectMaterialUnderWindowBackground:
    return {{{0.88, 0.89, 0.91, 0.55}}, {{0.14, 0.14, 0.16, 0.55}}};
  case NSVisualEffectMaterialHUDWindow:
  case NSVisualEffectMaterialFullScreenUI:
    return {{{0.16, 0.16, 0.17, 0.70}}, {{0.07, 0.07, 0.08, 0.78}}};
  default:
    return {{{0.95, 0.95, 0.95, 0.68}}, {{0.20, 0.20, 0.21, 0.68}}};
  }
}

// The device-space box of a user-space rectangle, grown by margin pixels and
// kept on the surface.
void deviceBox(cairo_t *cr, NSRect rect, double margin, cairo_surface_t *surface,
               BackdropBlurs::Box &box) {
  double xs[4] = {rect.origin.x, rect.origin.x + rect.size.width, rect.origin.x,
                  rect.origin.x + rect.size.width};
  double ys[4] = {rect.origin.y, rect.origin.y, rect.origin.y + rect.size.height,
                  rect.origin.y + rect.size.height};
  for (int i = 0; i < 4; ++i)
    cairo_user_to_device(cr, &xs[i], &ys[i]);
  int width = cairo_image_surface_get_width(surface);
  int height = cairo_image_surface_get_height(surface);
  box[0] =
      std::clamp(static_cast<int>(std::floor(*std::min_element(xs, xs + 4) - margin)), 0, width);
  box[1] =
      std::clamp(static_cast<int>(std::floor(*std::min_element(ys, ys + 4) - margin)), 0, height);
  box[2] =
      std::clamp(static_cast<int>(std::ceil(*std::max_element(xs, xs + 4) + margin)), 0, width);
  box[3] =
      std::clamp(static_cast<int>(std::ceil(*std::max_element(ys, ys + 4) + margin)), 0, height);
}

// What lies behind the window under the view, blurred.
void drawBlurredBackdrop(const DrawingContext &context, const NSView &view, NSRect bounds) {
  cairo_t *cr = context.cr;
  double x = 1, y = 0;
  cairo_user_to_device_distance(cr, &x, &y);
  double radius = kBackdropBlurRadius * std::hypot(x, y);
  BackdropBlurs::Box box;
  deviceBox(cr, bounds, 2 * radius, context.behind, box);
  int width = box[2] - box[0], height = box[3] - box[1];
  if (width <= 0 || height <= 0)
    return;
  cairo_surface_t *backdrop = state().backdropBlurs->blurred(view, context.behind, box, radius);

  cairo_save(cr);
  cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
  cairo_clip(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, backdrop, box[0], box[1]);
  cairo_paint(cr);
  cairo_restore(cr);
}
} // namespace

// Behind-window blending shows what lies behind the window, blurred, under
// the material's colour; within the window the stand-in shows the colour
// alone. For the window's shape the view is solid.
void drawVisualEffectView(const DrawingContext &context, const NSView &view) {
  auto &effect = static_cast<const NSVisualEffectView &>(view);
  NSRect bounds = view.bounds();
  MaterialColors colors = materialColors(effect.material());
  auto [red, green, blue, alpha] = drawsDark(context) ? colors.dark : colors.light;
  if (!context.behind)
    alpha = 1;
  else if (effect.blendingMode() == NSVisualEffectBlendingModeBehindWindow)
    drawBlurredBackdrop(context, view, bounds);
  cairo_rectangle(context.cr, bounds.origin.x, bounds.origin.y, bounds.size.width,
                  bounds.size.height);
  cairo_set_source_rgba(context.cr, red, green, blue, alpha);
  cairo_fill(context.cr);
}

} // namespace platform
