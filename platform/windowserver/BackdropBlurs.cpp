#include "windowserver/BackdropBlurs.h"

#include "ProcessState.h"
#include "testing/PlatformTesting.h"
#include "windowserver/ImageBlur.h"

#include <cstring>

namespace platform {

namespace {
std::vector<std::uint8_t> rowsOf(cairo_surface_t *image, BackdropBlurs::Box box) {
  const auto *data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const size_t row = static_cast<size_t>(box[2] - box[0]) * 4;
  std::vector<std::uint8_t> rows(row * static_cast<size_t>(box[3] - box[1]));
  for (int y = box[1]; y < box[3]; ++y)
    std::memcpy(rows.data() + row * static_cast<size_t>(y - box[1]),
                data + static_cast<size_t>(y) * stride + static_cast<size_t>(box[0]) * 4, row);
  return rows;
}
} // namespace

cairo_surface_t *BackdropBlurs::blurred(const NSView &view, cairo_surface_t *behind, Box box,
                                        double radius) {
  cairo_surface_flush(behind);
  auto rows = rowsOf(behind, box);
  Backdrop &backdrop = backdrops_[&view];
  backdrop.used = true;
  if (backdrop.image && backdrop.box == box && backdrop.radius == radius && backdrop.behind == rows)
    return backdrop.image.get();
  const int width = box[2] - box[0], height = box[3] - box[1];
  cairo_surface_t *image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t *copy = cairo_create(image);
  cairo_set_source_surface(copy, behind, -box[0], -box[1]);
  cairo_paint(copy);
  cairo_destroy(copy);
  blurImage(image, radius);
  ++blurCount_;
  backdrop.box = box;
  backdrop.radius = radius;
  backdrop.behind = std::move(rows);
  backdrop.image.reset(image);
  return image;
}

void BackdropBlurs::compositeEnded() {
  std::erase_if(backdrops_, [](auto &entry) { return !entry.second.used; });
  for (auto &entry : backdrops_)
    entry.second.used = false;
}

int testing::backdropBlurCount() {
  const auto &backdrops = state().backdropBlurs;
  return backdrops ? backdrops->blurCount() : 0;
}

} // namespace platform
