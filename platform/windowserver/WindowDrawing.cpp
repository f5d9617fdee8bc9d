#include "windowserver/WindowDrawing.h"

#include "appkit/NSColor.h"
#include "appkit/NSWindow.h"
#include "foundation/NSOperatingSystemVersion.h"
#include "testing/Defaults.h"
#include "windowserver/ViewDrawing.h"
#include "windowserver/WindowShadows.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {

namespace {
// Clips to the device pixels that the user-space rectangles touch, and one
// more all round for filtering at their edges: whole pixels, so that the
// clip changes nothing drawn inside it.
void clipToWholePixels(cairo_t *cr, const std::vector<CGRect> &rects) {
  double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
  for (const CGRect &rect : rects)
    for (double x : {CGRectGetMinX(rect), CGRectGetMaxX(rect)})
      for (double y : {CGRectGetMinY(rect), CGRectGetMaxY(rect)}) {
        double dx = x, dy = y;
        cairo_user_to_device(cr, &dx, &dy);
        left = std::min(left, std::floor(dx) - 1);
        top = std::min(top, std::floor(dy) - 1);
        right = std::max(right, std::ceil(dx) + 1);
        bottom = std::max(bottom, std::ceil(dy) + 1);
      }
  cairo_matrix_t userSpace;
  cairo_get_matrix(cr, &userSpace);
  cairo_identity_matrix(cr);
  cairo_rectangle(cr, left, top, right - left, bottom - top);
  cairo_clip(cr);
  cairo_set_matrix(cr, &userSpace);
}

void drawBackground(const DrawingContext &context) {
  const NSWindow &window = context.window;
  auto color = window.backgroundColor()->resolvedCGColor(drawsDark(context));
  NSSize size = window.frame().size;
  cairo_rectangle(context.cr, 0, 0, size.width, size.height);
  setSourceColor(context.cr, *color);
  if (window.isOpaque())
    // An opaque window covers what lies behind it whatever its colour's alpha.
    cairo_set_source_rgb(context.cr, color->red(), color->green(), color->blue());
  cairo_fill(context.cr);
}
} // namespace

CGFloat windowCornerRadius(const NSWindow &window) {
  NSWindowStyleMask style = window.styleMask();
  if (!(style & NSWindowStyleMaskTitled) || (style & NSWindowStyleMaskFullScreen))
    return 0;
  return systemVersion().majorVersion >= 26 ? testing::kTitledWindowCornerRadius26
                                            : testing::kTitledWindowCornerRadius15;
}

void drawWindowContents(const DrawingContext &context) {
  // Nothing of a window's views and layers shows past its frame and its
  // rounded corners.
  NSSize size = context.window.frame().size;
  cairo_save(context.cr);
  addRoundedRectangle(context.cr, {{0, 0}, size}, windowCornerRadius(context.window));
  cairo_clip(context.cr);
  drawBackground(context);
  if (auto root = context.window.rootView())
    drawView(context, *root);
  cairo_restore(context.cr);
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
  // The group holds only the window and its shadow, not the whole screen.
  std::vector<CGRect> extent = {{{0, 0}, frame.size}};
  if (window.hasShadow())
    extent.push_back(shadows.shadowExtent(window));
  clipToWholePixels(cr, extent);
  cairo_push_group(cr);
  if (window.hasShadow())
    shadows.drawShadow(cr, window);
  drawWindowContents({cr, window, behind});
  cairo_pop_group_to_source(cr);
  cairo_paint_with_alpha(cr, std::min<CGFloat>(window.alphaValue(), 1));
  cairo_restore(cr);
}

} // namespace platform
