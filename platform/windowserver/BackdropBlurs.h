#pragma once

#include <cairo.h>

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

class NSView;

namespace platform {

// The blurred backdrops of behind-window vibrancy views, kept from one
// composite to the next: a view's backdrop is blurred again only when what
// lies behind it, its place on the screen image or the radius changed.
class BackdropBlurs {
public:
  // Left, top, right and bottom of an area of the screen image, in pixels.
  using Box = std::array<int, 4>;

  BackdropBlurs() = default;
  BackdropBlurs(const BackdropBlurs &) = delete;
  BackdropBlurs &operator=(const BackdropBlurs &) = delete;

  // What behind shows in box, blurred by radius pixels: an image of the
  // box's size, owned by this cache until the next composite ends.
  cairo_surface_t *blurred(const NSView &view, cairo_surface_t *behind, Box box, double radius);
  // Forgets the backdrops that the composite now ending did not use.
  void compositeEnded();
  // Backdrops blurred since this cache was made.
  int blurCount() const { return blurCount_; }

private:
  struct SurfaceRelease {
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
  };
  struct Backdrop {
    Box box;
    double radius;
    // The box's rows of the screen image as they were, four bytes a pixel.
    std::vector<std::uint8_t> behind;
    std::unique_ptr<cairo_surface_t, SurfaceRelease> image;
    bool used;
  };

  std::map<const NSView *, Backdrop> backdrops_;
  int blurCount_ = 0;
};

} // namespace platform
