#include "windowserver/ImageBlur.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Image {
  Image(int size) : surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size)) {}
  ~Image() { cairo_surface_destroy(surface); }
  std::uint32_t &at(int x, int y) {
    auto *data = cairo_image_surface_get_data(surface);
    return reinterpret_cast<std::uint32_t *>(data + y * cairo_image_surface_get_stride(surface))[x];
  }
  int alpha(int x, int y) { return static_cast<int>(at(x, y) >> 24); }
  cairo_surface_t *surface;
};

TEST(ImageBlur, SpreadsASquareEvenlyAndKeepsItsWeight) {
  Image image(64);
  for (int y = 28; y < 36; ++y)
    for (int x = 28; x < 36; ++x)
      image.at(x, y) = 0xffffffff;
  cairo_surface_mark_dirty(image.surface);
  platform::blurImage(image.surface, 8);
  int total = 0;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x)
      total += image.alpha(x, y);
  EXPECT_NEAR(total, 64 * 255, 64 * 255 / 50);
  EXPECT_LT(image.alpha(32, 32), 255);
  EXPECT_GT(image.alpha(32, 32), image.alpha(40, 32));
  EXPECT_GT(image.alpha(40, 32), 0);
  EXPECT_EQ(image.alpha(0, 0), 0);
  for (int d = 1; d < 12; ++d) {
    EXPECT_NEAR(image.alpha(31 - d, 32), image.alpha(32 + d, 32), 1) << d;
    EXPECT_NEAR(image.alpha(32, 31 - d), image.alpha(32, 32 + d), 1) << d;
  }
  // Channels stay premultiplied: no colour exceeds its alpha.
  EXPECT_LE(image.at(38, 33) & 0xff, image.at(38, 33) >> 24);
}

TEST(ImageBlur, TooSmallARadiusChangesNothing) {
  Image image(8);
  image.at(3, 3) = 0xff102030;
  cairo_surface_mark_dirty(image.surface);
  platform::blurImage(image.surface, 0.5);
  EXPECT_EQ(image.at(3, 3), 0xff102030u);
  EXPECT_EQ(image.at(4, 3), 0u);
}

} // namespace
