#pragma once

#include "foundation/CGGeometry.h"

#include <cstdint>
#include <string>

typedef struct _cairo_surface cairo_surface_t;

namespace platform {

// An area of the screen as the window server composited it: pixels at a
// scale, rows from the top of the area down.
class ScreenImage {
public:
  struct Pixel {
    std::uint8_t red, green, blue, alpha;
  };

  ScreenImage(CGRect area, CGFloat scale);
  ScreenImage(ScreenImage &&other) noexcept;
  ScreenImage &operator=(ScreenImage &&other) noexcept;
  ScreenImage(const ScreenImage &) = delete;
  ScreenImage &operator=(const ScreenImage &) = delete;
  ~ScreenImage();

  CGRect area() const { return area_; }
  CGFloat scale() const { return scale_; }
  int pixelWidth() const;
  int pixelHeight() const;

  Pixel pixel(int column, int row) const;
  // The pixel covering a point of the screen (points, origin bottom left).
  Pixel pixelAt(CGPoint screenPoint) const;

  // Four bytes a pixel, blue, green, red, alpha in memory, alpha
  // premultiplied.
  const std::uint8_t *bytes() const;
  int bytesPerRow() const;

  // False when the file cannot be written.
  bool writePNG(const std::string &path) const;
  // The image as a PNG file's bytes; empty when it cannot be encoded.
  std::string encodePNG() const;

  cairo_surface_t *surface() const { return surface_; }

private:
  CGRect area_;
  CGFloat scale_;
  cairo_surface_t *surface_;
};

} // namespace platform
