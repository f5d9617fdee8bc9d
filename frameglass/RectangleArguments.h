#pragma once

#include "frameworks/CoreGraphics.h"

#include <array>
#include <cstdint>
#include <span>

inline constexpr int kMostRectangles = 64;

// Reads `count` rectangles of four doubles each (x, y, width, height) from
// `rects` into `into`; false, with the reason set, for a count outside 0 to
// kMostRectangles, a null `rects` with a count, or a value that is not
// finite.
bool readRectangles(const double *rects, std::int32_t count,
                    std::array<CGRect, kMostRectangles> &into);
