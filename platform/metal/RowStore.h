#pragma once

#include "metal/MTLRenderPipeline.h"

#include <cstdint>
#include <vector>

namespace platform::metal {

// A unorm target saturates what it is given; NaN stores as 0.
inline float saturate(double v) { return v > 0 ? (v < 1 ? static_cast<float>(v) : 1.0f) : 0.0f; }
// Rounds half away from zero, as lround would: v · 255 + 0.5 is exact in
// double for every float v in [0, 1], so truncating it is rounding.
inline std::uint8_t toUnorm8(float v) {
  return static_cast<std::uint8_t>(static_cast<double>(saturate(v)) * 255.0 + 0.5);
}

// Scratch rows of one task's blending, one float per channel of each pixel
// (source and destination) or per pixel (the factors of one channel).
struct BlendRows {
  explicit BlendRows(size_t pixels)
      : src(pixels * 4), dst(pixels * 4), sourceFactor(pixels), destinationFactor(pixels) {}
  std::vector<float> src, dst, sourceFactor, destinationFactor;
};

// Writes a row of shaded pixels (RGBA floats) into BGRA8 bytes, with the
// attachment's blending.
void storeRow(const MTLBlendState &blend, const float *shaded, int count, std::uint8_t *bgra,
              BlendRows &rows);

} // namespace platform::metal
