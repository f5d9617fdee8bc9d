#include "appkit/NSWindow.h"
#include "windowserver/DrawnKinds.h"

namespace platform {

void drawTitlebar(const DrawingContext &context, const NSView &titlebar) {
  if (context.window.titlebarAppearsTransparent())
    return;
  cairo_t *cr = context.cr;
  NSRect bounds = titlebar.bounds();
  cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
  cairo_set_source_rgb(cr, 0.90, 0.90, 0.91);
  cairo_fill(cr);
  // The hairline that parts the title bar from the content.
  cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, 1);
  cairo_set_source_rgb(cr, 0.78, 0.78, 0.79);
  cairo_fill(cr);
}

} // namespace platform
