#pragma once

#include "testing/Defaults.h"
#include "windowserver/ScreenImage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

using Pixel = platform::ScreenImage::Pixel;

namespace platform {
inline std::ostream &operator<<(std::ostream &out, const ScreenImage::Pixel &p) {
  return out << "rgba(" << int(p.red) << ", " << int(p.green) << ", " << int(p.blue) << ", "
             << int(p.alpha) << ")";
}
} // namespace platform

inline Pixel rgb(double red, double green, double blue) {
  auto byte = [](double v) { return static_cast<std::uint8_t>(v * 255 + 0.5); };
  return {byte(red), byte(green), byte(blue), 255};
}

// The desktop picture at height y on the main screen.
inline Pixel desktopAt(CGFloat y) {
  using namespace platform::testing;
  double t = (y - kMainScreenFrame.origin.y) / kMainScreenFrame.size.height;
  auto mix = [t](int c) {
    return kDesktopBottomColor[c] + t * (kDesktopTopColor[c] - kDesktopBottomColor[c]);
  };
  return rgb(mix(0), mix(1), mix(2));
}

inline int channelDistance(const Pixel &a, const Pixel &b) {
  int d = std::abs(a.red - b.red);
  d = std::max(d, std::abs(a.green - b.green));
  d = std::max(d, std::abs(a.blue - b.blue));
  return std::max(d, std::abs(a.alpha - b.alpha));
}

inline int brightness(const Pixel &p) { return p.red + p.green + p.blue; }

inline ::testing::AssertionResult looksLike(const Pixel &actual, const Pixel &expected,
                                            int tolerance = 3) {
  if (channelDistance(actual, expected) <= tolerance)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " is not " << expected;
}
