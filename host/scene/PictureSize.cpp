#include "PictureSize.h"

#include <cmath>

std::string pictureSizeProblem(const std::string &what, CGSize area, CGFloat scale) {
  // Rounded as the screen's pictures are.
  double width = std::round(area.width * scale), height = std::round(area.height * scale);
  if (width >= 1 && width <= kLargestPictureSide && height >= 1 && height <= kLargestPictureSide)
    return {};
  auto pixels = [](double n) {
    return std::isfinite(n) && n < 1e15 ? std::to_string(static_cast<long long>(n)) : "too many";
  };
  return what + " of " + pixels(width) + " x " + pixels(height) + " pixels; pictures take 1 to " +
         std::to_string(kLargestPictureSide) + " a side";
}
