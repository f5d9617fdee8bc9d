#pragma once

#include "foundation/CGGeometry.h"
#include "metal/simd.h"

#include <cstddef>

// What the host chooses for a glow, clamped (QuorGlowOptionsMake).
struct QuorGlowOptions {
  // Red, green, blue, alpha; sent to the shader as they are.
  simd_float4 colors[4];
  double padding, scale, radius, intensity, activity, speed;
  bool animated;
  double fadeIn, fadeOut;
};
static_assert(offsetof(QuorGlowOptions, colors) == 0 && sizeof(QuorGlowOptions::colors) == 64);

// Where the glow's outline lies in the overlay view, in points.
struct QuorGlowGeometry {
  CGRect inner;
  double radius;
  double scale;
};
