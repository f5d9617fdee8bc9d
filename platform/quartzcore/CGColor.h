#pragma once

#include <array>
#include <memory>

// A colour as Core Graphics holds it: sRGB components and alpha, kept as
// given (components outside 0..1 are extended-range colours).
struct CGColor {
  std::array<double, 4> components{};
  double red() const { return components[0]; }
  double green() const { return components[1]; }
  double blue() const { return components[2]; }
  double alpha() const { return components[3]; }
  bool operator==(const CGColor &) const = default;
};

using CGColorRef = std::shared_ptr<const CGColor>;

inline CGColorRef CGColorCreateSRGB(double red, double green, double blue, double alpha) {
  return std::make_shared<const CGColor>(CGColor{{red, green, blue, alpha}});
}
