#include "windowserver/ViewDrawing.h"

#include "appkit/NSView.h"
#include "quartzcore/CALayer.h"
#include "windowserver/DrawnKinds.h"
#include "windowserver/LayerDrawing.h"

namespace platform {

namespace {

bool flipsAgainstSuperview(const NSView &view) {
  auto superview = view.superview();
  return view.isFlipped() != (superview && superview->isFlipped());
}

// From the superview's coordinates into the view's own: the frame's origin,
// a flip where the two count y differently, the bounds origin.
cairo_matrix_t viewGeometry(const NSView &view) {
  NSRect frame = view.frame();
  cairo_matrix_t geometry, step;
  cairo_matrix_init_translate(&geometry, -view.bounds().origin.x, -view.bounds().origin.y);
  if (flipsAgainstSuperview(view)) {
    cairo_matrix_init(&step, 1, 0, 0, -1, 0, frame.size.height);
    cairo_matrix_multiply(&geometry, &geometry, &step);
  }
  cairo_matrix_init_translate(&step, frame.origin.x, frame.origin.y);
  cairo_matrix_multiply(&geometry, &geometry, &step);
  return geometry;
}

// A layer-backed view's layer geometry, flipped inside its bounds where the
// view counts y the other way from its superview.
cairo_matrix_t layerBackedGeometry(const NSView &view, const CALayer &layer) {
  cairo_matrix_t geometry = layerGeometry(layer);
  if (flipsAgainstSuperview(view)) {
    CGRect bounds = layer.bounds();
    cairo_matrix_t flip;
    cairo_matrix_init(&flip, 1, 0, 0, -1, 0, 2 * bounds.origin.y + bounds.size.height);
    cairo_matrix_multiply(&geometry, &flip, &geometry);
  }
  return geometry;
}

void drawInside(const DrawingContext &context, const NSView &view) {
  if (view.clipsToBounds()) {
    NSRect bounds = view.bounds();
    cairo_rectangle(context.cr, bounds.origin.x, bounds.origin.y, bounds.size.width,
                    bounds.size.height);
    cairo_clip(context.cr);
  }
  drawKindContents(context, view);
  for (auto &subview : view.subviews())
    drawView(context, *subview);
}

} // namespace

void drawView(const DrawingContext &context, const NSView &view) {
  auto &layer = view.layer();
  if (view.isHidden() || (layer && layer->isHidden()))
    return;
  cairo_t *cr = context.cr;
  cairo_save(cr);
  if (!layer) {
    if (enterDrawableSpace(cr, viewGeometry(view)))
      drawInside(context, view);
  } else if (enterDrawableSpace(cr, layerBackedGeometry(view, *layer))) {
    drawLayerContents(context, *layer, [&] { drawInside(context, view); });
  }
  cairo_restore(cr);
}

} // namespace platform
