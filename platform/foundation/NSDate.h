#pragma once

#include "foundation/CGGeometry.h"

#include <limits>

// A moment on the platform clock, in seconds.
struct NSDate {
  NSTimeInterval seconds = 0;

  static NSDate date();
  static NSDate dateWithTimeIntervalSinceNow(NSTimeInterval interval);
  static NSDate distantFuture() { return {std::numeric_limits<NSTimeInterval>::infinity()}; }
  static NSDate distantPast() { return {-std::numeric_limits<NSTimeInterval>::infinity()}; }
  NSTimeInterval timeIntervalSinceNow() const;
  auto operator<=>(const NSDate &) const = default;
};
