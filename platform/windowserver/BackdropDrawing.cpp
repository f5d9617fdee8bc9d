#include "windowserver/BackdropDrawing.h"

#include "ProcessState.h"
#include "windowserver/BackdropBlurs.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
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

} // namespace

void drawBlurredBackdrop(const DrawingContext &context, const NSView &view, NSRect bounds,
                         double blurRadius, CGFloat cornerRadius) {
  cairo_t *cr = context.cr;
  double x = 1, y = 0;
  cairo_user_to_device_distance(cr, &x, &y);
  double radius = blurRadius * std::hypot(x, y);
  BackdropBlurs::Box box;
  deviceBox(cr, bounds, 2 * radius, context.behind, box);
  int width = box[2] - box[0], height = box[3] - box[1];
  if (width <= 0 || height <= 0)
    return;
  cairo_surface_t *backdrop = state().backdropBlurs->blurred(view, context.behind, box, radius);

  cairo_save(cr);
  addRoundedRectangle(cr, bounds, cornerRadius);
  cairo_clip(cr);
  cairo_identity_matrix(cr);
  cairo_set_source_surface(cr, backdrop, box[0], box[1]);
  cairo_paint(cr);
  cairo_restore(cr);
}

} // namespace platform
