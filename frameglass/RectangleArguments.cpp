#include "RectangleArguments.h"

#include "ExportReason.h"
#include "FiniteArguments.h"

#include <cstdio>

namespace {
constexpr const char *kRectangleParts[] = {"x", "y", "width", "height"};
} // namespace

bool readRectangles(const double *rects, std::int32_t count,
                    std::array<CGRect, kMostRectangles> &into) {
  if (count < 0 || count > kMostRectangles) {
    failBecause("count %d is not within 0 to %d", count, kMostRectangles);
    return false;
  }
  if (count > 0 && !rects) {
    failBecause("rects is null with a count of %d", count);
    return false;
  }
  for (std::int32_t i = 0; i < count; ++i) {
    const double *rect = rects + 4 * i;
    for (int k = 0; k < 4; ++k) {
      char name[64];
      std::snprintf(name, sizeof name, "rects[%d] (rectangle %d's %s)", 4 * i + k, i,
                    kRectangleParts[k]);
      if (!areFinite({{name, rect[k]}}))
        return false;
    }
    into[i] = {{rect[0], rect[1]}, {rect[2], rect[3]}};
  }
  return true;
}
