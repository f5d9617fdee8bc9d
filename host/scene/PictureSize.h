#pragma once

#include "foundation/CGGeometry.h"

#include <cstddef>
#include <string>

// The largest side of a picture the host writes, in pixels: WebP's bound,
// and one for screenshots too.
inline constexpr int kLargestPictureSide = 16383;
// The most memory one picture's pixels may take, four bytes each.
inline constexpr std::size_t kPictureByteBudget = std::size_t{1} << 30;
static_assert(std::size_t{kLargestPictureSide} * kLargestPictureSide * 4 <= kPictureByteBudget,
              "a picture within the side bound stays within the byte budget");

// Why an area of the screen (points) pictured at scale cannot be what (say
// "a screenshot"); empty when it can.
std::string pictureSizeProblem(const std::string &what, CGSize area, CGFloat scale);
