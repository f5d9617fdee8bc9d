#include "appkit/NSVisualEffectView.h"
#include "windowserver/DrawnKinds.h"
#include "windowserver/ImageBlur.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {

namespace {
// How far what lies behind is smeared, in points.
constexpr double kBackdropBlurRadius = 20;

std::array<double, 4> materialColor(NSVisualEffectMaterial material) {
  switch (material) {
  case NSVisualEffectMaterialMenu:
  case NSVisualEffectMaterialPopover:
    return {{0.93, 0.93, 0.94, 0.62}};
  case NSVisualEffectMaterialSidebar:
  case NSVisualEffectMaterialUnderWindowBackground:
    return {{0.88, 0.89, 0.91, 0.55}};
  case NSVisualEffectMaterialHUDWindow:
  case NSVisualEffectMaterialFullScreenUI:
    return {{0.16, 0.16, 0.17, 0.70}};
  default:
    return {{0.95, 0.95, 0.95, 0.68}};
  }
}

// The device-space box of a user-space rectangle, grown by margin pixels and
// kept on the surface.
void deviceBox(cairo_t *cr, NSRect rect, double margin, cairo_surface_t *surface, int box[4]) {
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
void drawBlurredBackdrop(const DrawingContext &context, NSRect bounds) {
  cairo_t *cr = context.cr;
  double x = 1, y = 0;
  cairo_user_to_device_distance(cr, &x, &y);
  double radius = kBackdropBlurRadius * std::hypot(x, y);
  int box[4];
  deviceBox(cr, bounds, 2 * radius, context.behind, box);
  int width = box[2] - box[0], height = box[3] - box[1];
  if (width <= 0 || height <= 0)
    return;
  cairo_surface_flush(context.behind);
  cairo_surface_t *backdrop = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t *copy = cairo_create(backdrop);
  cairo_set_source_surface(copy, context.behind, -box[0], -box[1]);
  cairo_paint(copy);
  cairo_destroy(copy);
  blurImage(backdrop, radius);

  cairo_save(cr);
  cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
  cairo_clip(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, backdrop, box[0], box[1]);
  cairo_paint(cr);
  cairo_restore(cr);
  cairo_surface_destroy(backdrop);
}
} // namespace

// Behind-window blending shows what lies behind the window, blurred, under
// the material's colour; within the window the stand-in shows the colour
// alone. For the window's shape the view is solid.
void drawVisualEffectView(const DrawingContext &context, const NSView &view) {
  auto &effect = static_cast<const NSVisualEffectView &>(view);
  NSRect bounds = view.bounds();
  auto [red, green, blue, alpha] = materialColor(effect.material());
  if (!context.behind)
    alpha = 1;
  else if (effect.blendingMode() == NSVisualEffectBlendingModeBehindWindow)
    drawBlurredBackdrop(context, bounds);
  cairo_rectangle(context.cr, bounds.origin.x, bounds.origin.y, bounds.size.width,
                  bounds.size.height);
  cairo_set_source_rgba(context.cr, red, green, blue, alpha);
  cairo_fill(context.cr);
}

} // namespace platform
