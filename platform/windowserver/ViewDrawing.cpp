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

void enterViewGeometry(cairo_t *cr, const NSView &view) {
  NSRect frame = view.frame();
  cairo_translate(cr, frame.origin.x, frame.origin.y);
  if (flipsAgainstSuperview(view)) {
    cairo_translate(cr, 0, frame.size.height);
    cairo_scale(cr, 1, -1);
  }
  cairo_translate(cr, -view.bounds().origin.x, -view.bounds().origin.y);
}

void drawInside(const DrawingContext &context, const NSView &view) {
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
    enterViewGeometry(cr, view);
    drawInside(context, view);
    cairo_restore(cr);
    return;
  }
  enterLayerGeometry(cr, *layer);
  if (flipsAgainstSuperview(view)) {
    CGRect bounds = layer->bounds();
    cairo_translate(cr, 0, 2 * bounds.origin.y + bounds.size.height);
    cairo_scale(cr, 1, -1);
  }
  drawLayerContents(context, *layer, [&] { drawInside(context, view); });
  cairo_restore(cr);
}

} // namespace platform
