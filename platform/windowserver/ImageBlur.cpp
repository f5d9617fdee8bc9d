#include "windowserver/ImageBlur.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// Adds sign times each of the pixel's four channels to sums.
inline void accumulate(int sums[4], std::uint32_t pixel, int sign) {
  sums[0] += sign * static_cast<int>(pixel & 0xff);
  sums[1] += sign * static_cast<int>((pixel >> 8) & 0xff);
  sums[2] += sign * static_cast<int>((pixel >> 16) & 0xff);
  sums[3] += sign * static_cast<int>(pixel >> 24);
}

// One box blur of half-width `reach` over `count` pixels `step` words apart,
// each of the four channels on its own. Written as plain loops over a raw
// copy: screenshots blur millions of pixels, in unoptimised builds too.
void boxBlurLine(std::uint32_t *line, int count, int step, int reach,
                 std::vector<std::uint32_t> &scratch) {
  scratch.resize(count);
  std::uint32_t *source = scratch.data();
  for (int i = 0; i < count; ++i)
    source[i] = line[i * step];
  const int width = 2 * reach + 1;
  const int half = width / 2;
  int sums[4] = {};
  for (int i = 0; i < reach && i < count; ++i)
    accumulate(sums, source[i], 1);
  for (int i = 0; i < count; ++i) {
    if (i + reach < count)
      accumulate(sums, source[i + reach], 1);
    line[i * step] = static_cast<std::uint32_t>((sums[0] + half) / width) |
                     static_cast<std::uint32_t>((sums[1] + half) / width) << 8 |
                     static_cast<std::uint32_t>((sums[2] + half) / width) << 16 |
                     static_cast<std::uint32_t>((sums[3] + half) / width) << 24;
    if (i - reach >= 0)
      accumulate(sums, source[i - reach], -1);
  }
}

} // namespace

void blurImage(cairo_surface_t *image, double radius) {
  // Three passes of a box of width w have a variance of 3 (w² − 1) / 12,
  // so the box that matches a Gaussian of sigma = radius / 2 is this wide.
  double sigma = radius / 2;
  int reach = static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2));
  if (reach <= 0)
    return;
  cairo_surface_flush(image);
  auto *pixels = reinterpret_cast<std::uint32_t *>(cairo_image_surface_get_data(image));
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  const int stride = cairo_image_surface_get_stride(image) / 4;
  std::vector<std::uint32_t> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (int row = 0; row < height; ++row)
      boxBlurLine(pixels + row * stride, width, 1, reach, scratch);
    for (int column = 0; column < width; ++column)
      boxBlurLine(pixels + column, height, stride, reach, scratch);
  }
  cairo_surface_mark_dirty(image);
}

} // namespace platform
