#include "windowserver/ScreenImage.h"

#include <cairo.h>

#include <cmath>
#include <utility>

namespace platform {

ScreenImage::ScreenImage(CGRect area, CGFloat scale)
    : area_(area), scale_(scale),
      surface_(cairo_image_surface_create(
          CAIRO_FORMAT_ARGB32, static_cast<int>(std::lround(area.size.width * scale)),
          static_cast<int>(std::lround(area.size.height * scale)))) {}

ScreenImage::ScreenImage(ScreenImage &&other) noexcept
    : area_(other.area_), scale_(other.scale_), surface_(std::exchange(other.surface_, nullptr)) {}

ScreenImage &ScreenImage::operator=(ScreenImage &&other) noexcept {
  std::swap(area_, other.area_);
  std::swap(scale_, other.scale_);
  std::swap(surface_, other.surface_);
  return *this;
}

ScreenImage::~ScreenImage() {
  if (surface_)
    cairo_surface_destroy(surface_);
}

int ScreenImage::pixelWidth() const { return cairo_image_surface_get_width(surface_); }

int ScreenImage::pixelHeight() const { return cairo_image_surface_get_height(surface_); }

const std::uint8_t *ScreenImage::bytes() const {
  cairo_surface_flush(surface_);
  return cairo_image_surface_get_data(surface_);
}

int ScreenImage::bytesPerRow() const { return cairo_image_surface_get_stride(surface_); }

ScreenImage::Pixel ScreenImage::pixel(int column, int row) const {
  if (column < 0 || row < 0 || column >= pixelWidth() || row >= pixelHeight())
    return {0, 0, 0, 0};
  auto *word = reinterpret_cast<const std::uint32_t *>(bytes() + row * bytesPerRow()) + column;
  std::uint32_t argb = *word;
  std::uint8_t alpha = argb >> 24;
  auto straight = [alpha](std::uint32_t premultiplied) -> std::uint8_t {
    premultiplied &= 0xff;
    return alpha ? static_cast<std::uint8_t>((premultiplied * 255 + alpha / 2) / alpha) : 0;
  };
  return {straight(argb >> 16), straight(argb >> 8), straight(argb), alpha};
}

ScreenImage::Pixel ScreenImage::pixelAt(CGPoint p) const {
  auto column = static_cast<int>(std::floor((p.x - area_.origin.x) * scale_));
  auto row = static_cast<int>(std::floor((area_.origin.y + area_.size.height - p.y) * scale_));
  return pixel(column, row);
}

bool ScreenImage::writePNG(const std::string &path) const {
  return cairo_surface_write_to_png(surface_, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

std::string ScreenImage::encodePNG() const {
  std::string png;
  auto append = [](void *closure, const unsigned char *data, unsigned int length) {
    static_cast<std::string *>(closure)->append(reinterpret_cast<const char *>(data), length);
    return CAIRO_STATUS_SUCCESS;
  };
  if (cairo_surface_write_to_png_stream(surface_, append, &png) != CAIRO_STATUS_SUCCESS)
    return {};
  return png;
}

} // namespace platform
