#pragma once

#include "frameworks/CoreGraphics.h"
#include "frameworks/Simd.h"

#include <cstddef>

// What the host chooses for a glow, clamped (QuorGlowOptionsMake).
struct QuorGlowOptions {
  // Red, green, blue, alpha; sent to the shader as they are.
  simd_float4 colors[4];
  double padding, scale, radius, intensity, activity, speed;
  bool animated;
  double fadeIn, fadeOut;

  static constexpr objc::FixedString objcEncoding{"{QuorGlowOptions=[4[4f]]ddddddBdd}"};
};
static_assert(offsetof(QuorGlowOptions, colors) == 0 && sizeof(QuorGlowOptions::colors) == 64);

// Where the glow's outline lies in the overlay view, in points, and the
// part of the view that the parent hides behind opaque pixels (empty while
// the parent shows through).
struct QuorGlowGeometry {
  CGRect inner;
  double radius;
  double scale;
  CGRect covered;

  static constexpr objc::FixedString objcEncoding{
      "{QuorGlowGeometry={CGRect={CGPoint=dd}{CGSize=dd}}dd{CGRect={CGPoint=dd}{CGSize=dd}}}"};
};
