#include "windowserver/WindowDrawing.h"

#include "appkit/NSColor.h"
#include "appkit/NSWindow.h"
#include "windowserver/ViewDrawing.h"
#include "windowserver/WindowShadows.h"

namespace platform {

namespace {
void drawBackground(const DrawingContext &context) {
  const NSWindow &window = context.window;
  auto color = window.backgroundColor()->CGColor();
  NSSize size = window.frame().size;
  cairo_rectangle(context.cr, 0, 0, size.width, size.height);
  setSourceColor(context.cr, *color);
  if (window.isOpaque())
    // An opaque window covers what lies behind it whatever its colour's alpha.
    cairo_set_source_rgb(context.cr, color->red(), color->green(), color->blue());
  cairo_fill(context.cr);
}
} // namespace

void drawWindowContents(const DrawingContext &context) {
  drawBackground(context);
  if (auto root = context.window.rootView())
    drawView(context, *root);
}

void drawWindow(cairo_t *cr, const NSWindow &window, cairo_surface_t *behind,
                WindowShadows &shadows) {
  if (window.alphaValue() <= 0)
    return;
  NSRect frame = window.frame();
  cairo_matrix_t toWindow;
  cairo_matrix_init_translate(&toWindow, frame.origin.x, frame.origin.y);
  cairo_save(cr);
  if (!enterDrawableSpace(cr, toWindow)) {
    cairo_restore(cr);
    return;
  }
  cairo_push_group(cr);
  if (window.hasShadow())
    shadows.drawShadow(cr, window);
  drawWindowContents({cr, window, behind});
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, std::min<CGFloat>(window.alphaValue(), 1));
  cairo_restore(cr);
}

} // namespace platform
