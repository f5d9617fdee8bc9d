#include "windowserver/ImageBlur.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <vector>

namespace platform {

namespace {

// One box blur of half-width `reach` over `count` pixels `step` words apart,
// each of the four channels on its own.
void boxBlurLine(std::uint32_t *line, int count, int step, int reach,
                 std::vector<std::uint32_t> &scratch) {
  scratch.resize(count);
  for (int i = 0; i < count; ++i)
    scratch[i] = line[i * step];
  const int width = 2 * reach + 1;
  int sums[4] = {};
  auto add = [&](int index, int sign) {
    if (index < 0 || index >= count)
      return;
    std::uint32_t pixel = scratch[index];
    for (int c = 0; c < 4; ++c)
      sums[c] += sign * static_cast<int>((pixel >> (8 * c)) & 0xff);
  };
  for (int i = -reach; i < reach; ++i)
    add(i, 1);
  for (int i = 0; i < count; ++i) {
    add(i + reach, 1);
    std::uint32_t out = 0;
    for (int c = 0; c < 4; ++c)
      out |= static_cast<std::uint32_t>((sums[c] + width / 2) / width) << (8 * c);
    line[i * step] = out;
    add(i - reach, -1);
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
