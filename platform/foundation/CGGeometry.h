#pragma once

#include <cmath>
#include <cstdint>

using CGFloat = double;
using NSInteger = std::int64_t;
using NSUInteger = std::uint64_t;
using NSTimeInterval = double;

// C structures, as the platform declares them: a value of one is
// initialised (CGRect r{}) or it holds garbage.
struct CGPoint {
  CGFloat x, y;
  bool operator==(const CGPoint &) const = default;
};
struct CGSize {
  CGFloat width, height;
  bool operator==(const CGSize &) const = default;
};
struct CGRect {
  CGPoint origin;
  CGSize size;
  bool operator==(const CGRect &) const = default;
};

using NSPoint = CGPoint;
using NSSize = CGSize;
using NSRect = CGRect;

inline constexpr CGRect CGRectZero{};
inline constexpr NSRect NSZeroRect{};
inline constexpr NSPoint NSZeroPoint{};
inline constexpr NSSize NSZeroSize{};

constexpr CGRect CGRectMake(CGFloat x, CGFloat y, CGFloat w, CGFloat h) { return {{x, y}, {w, h}}; }
constexpr NSRect NSMakeRect(CGFloat x, CGFloat y, CGFloat w, CGFloat h) {
  return CGRectMake(x, y, w, h);
}
constexpr CGPoint CGPointMake(CGFloat x, CGFloat y) { return {x, y}; }
constexpr CGSize CGSizeMake(CGFloat w, CGFloat h) { return {w, h}; }
constexpr NSPoint NSMakePoint(CGFloat x, CGFloat y) { return {x, y}; }
constexpr NSSize NSMakeSize(CGFloat w, CGFloat h) { return {w, h}; }

extern "C" {
// The platform standardises rectangles with negative sizes before insetting.
CGRect CGRectStandardize(CGRect r);
CGRect CGRectInset(CGRect r, CGFloat dx, CGFloat dy);
CGRect CGRectOffset(CGRect r, CGFloat dx, CGFloat dy);
CGRect CGRectIntersection(CGRect a, CGRect b);
// The smallest rectangle holding both; a null one adds nothing.
CGRect CGRectUnion(CGRect a, CGRect b);
bool CGRectIsEmpty(CGRect r);
bool CGRectIsNull(CGRect r);
bool CGRectContainsPoint(CGRect r, CGPoint p);

CGFloat CGRectGetMinX(CGRect r);
CGFloat CGRectGetMaxX(CGRect r);
CGFloat CGRectGetMinY(CGRect r);
CGFloat CGRectGetMaxY(CGRect r);
CGFloat CGRectGetMidX(CGRect r);
CGFloat CGRectGetMidY(CGRect r);
}

inline bool NSPointInRect(NSPoint p, NSRect r) { return CGRectContainsPoint(r, p); }
inline CGFloat CGRectGetWidth(CGRect r) { return std::fabs(r.size.width); }
inline CGFloat CGRectGetHeight(CGRect r) { return std::fabs(r.size.height); }
