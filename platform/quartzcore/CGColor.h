#pragma once

#include "objc/NSObject.h"

#include <array>
#include <memory>

// A colour as Core Graphics holds it: sRGB components and alpha, kept as
// given (components outside 0..1 are extended-range colours). An object, so
// that it passes wherever the platform takes an id.
class CGColor : public NSObject {
  NS_CLASS(CGColor, NSObject)

public:
  explicit CGColor(std::array<double, 4> components) : components(components) {}

  std::array<double, 4> components;
  double red() const { return components[0]; }
  double green() const { return components[1]; }
  double blue() const { return components[2]; }
  double alpha() const { return components[3]; }
  bool operator==(const CGColor &other) const { return components == other.components; }
};

using CGColorRef = std::shared_ptr<const CGColor>;

CGColorRef CGColorCreateSRGB(double red, double green, double blue, double alpha);
