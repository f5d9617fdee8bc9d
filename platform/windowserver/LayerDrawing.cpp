#include "windowserver/LayerDrawing.h"

#include "quartzcore/CALayer.h"
#include "windowserver/DrawnKinds.h"

#include <algorithm>

namespace platform {

cairo_matrix_t layerGeometry(const CALayer &layer) {
  CGPoint position = layer.position();
  CGPoint anchor = layer.anchorPoint();
  CGRect bounds = layer.bounds();
  CATransform3D t = layer.transform();
  cairo_matrix_t geometry, planar, toPosition;
  cairo_matrix_init_translate(&geometry, -anchor.x * bounds.size.width - bounds.origin.x,
                              -anchor.y * bounds.size.height - bounds.origin.y);
  // Only the part of the transform that acts in the layer's plane shows on a
  // flat screen.
  cairo_matrix_init(&planar, t.m11, t.m12, t.m21, t.m22, t.m41, t.m42);
  cairo_matrix_multiply(&geometry, &geometry, &planar);
  cairo_matrix_init_translate(&toPosition, position.x, position.y);
  cairo_matrix_multiply(&geometry, &geometry, &toPosition);
  return geometry;
}

void drawLayerContents(const DrawingContext &context, const CALayer &layer,
                       const std::function<void()> &inside) {
  cairo_t *cr = context.cr;
  bool translucent = layer.opacity() < 1;
  const std::shared_ptr<CALayer> &mask = layer.mask();
  cairo_save(cr);
  if (translucent)
    cairo_push_group(cr);
  if (mask)
    cairo_push_group(cr);
  CGRect bounds = layer.bounds();
  if (auto color = layer.backgroundColor()) {
    addRoundedRectangle(cr, bounds, layer.cornerRadius());
    setSourceColor(cr, *color);
    cairo_fill(cr);
  }
  if (layer.masksToBounds()) {
    addRoundedRectangle(cr, bounds, layer.cornerRadius());
    cairo_clip(cr);
  }
  drawKindContents(context, layer);
  for (auto &sublayer : layer.sublayers())
    drawLayer(context, *sublayer);
  inside();
  if (mask) {
    cairo_pattern_t *masked = cairo_pop_group(cr);
    cairo_push_group(cr);
    drawLayer(context, *mask);
    cairo_pattern_t *alpha = cairo_pop_group(cr);
    cairo_set_source(cr, masked);
    cairo_mask(cr, alpha);
    cairo_pattern_destroy(alpha);
    cairo_pattern_destroy(masked);
  }
  if (translucent) {
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, std::max(0.0f, layer.opacity()));
  }
  cairo_restore(cr);
}

void drawLayer(const DrawingContext &context, const CALayer &layer) {
  if (layer.isHidden())
    return;
  cairo_save(context.cr);
  if (enterDrawableSpace(context.cr, layerGeometry(layer)))
    drawLayerContents(context, layer, [] {});
  cairo_restore(context.cr);
}

} // namespace platform
