#include "quartzcore/CAMetalLayer.h"
#include "windowserver/DrawnKinds.h"

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace platform {

namespace {
struct SurfaceRelease {
  void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceRelease>;

// The drawable on screen as an image; null before anything was presented.
// Metal's BGRA8 in memory, alpha premultiplied, rows top down, is cairo's
// ARGB32 on a little-endian machine.
Surface presentedImage(const std::vector<std::uint8_t> &bgra, int width, int height) {
  if (width <= 0 || height <= 0)
    return nullptr;
  Surface image(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
  auto *pixels = cairo_image_surface_get_data(image.get());
  if (!pixels)
    return nullptr;
  int stride = cairo_image_surface_get_stride(image.get());
  std::size_t row = static_cast<std::size_t>(width) * 4;
  for (int y = 0; y < height; ++y)
    std::memcpy(pixels + static_cast<std::size_t>(y) * stride, bgra.data() + y * row, row);
  cairo_surface_mark_dirty(image.get());
  return image;
}
} // namespace

// The layer's gravity resizes its contents: the last presented drawable fills
// the bounds, its top row along the layer's top edge. Its pixel size is the
// drawable size, bounds times contents scale for the layers that keep it in
// step, so it lands pixel for pixel on a screen of that scale.
void drawMetalLayer(const DrawingContext &context, const CAMetalLayer &layer) {
  Surface image;
  {
    std::lock_guard lock(layer.mutex_);
    image = presentedImage(layer.screenPixels_, static_cast<int>(layer.screenWidth_),
                           static_cast<int>(layer.screenHeight_));
  }
  CGRect bounds = layer.bounds();
  if (!image || !(bounds.size.width > 0) || !(bounds.size.height > 0))
    return;
  cairo_t *cr = context.cr;
  int width = cairo_image_surface_get_width(image.get());
  int height = cairo_image_surface_get_height(image.get());
  cairo_save(cr);
  cairo_rectangle(cr, bounds.origin.x, bounds.origin.y, bounds.size.width, bounds.size.height);
  cairo_clip(cr);
  cairo_matrix_t toImage;
  cairo_matrix_init(&toImage, bounds.size.width / width, 0, 0, -bounds.size.height / height,
                    bounds.origin.x, bounds.origin.y + bounds.size.height);
  if (enterDrawableSpace(cr, toImage)) {
    cairo_set_source_surface(cr, image.get(), 0, 0);
    cairo_pattern_set_extend(cairo_get_source(cr), CAIRO_EXTEND_PAD);
    cairo_paint(cr);
  }
  cairo_restore(cr);
}

} // namespace platform
