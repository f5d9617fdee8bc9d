#pragma once

#include <cmath>

// The largest length or coordinate, in points, the libraries hand to AppKit's
// layout. Layout multiplies lengths by lengths (autoresizing shares a change
// of size in proportion to the present ones), so a finite frame near the
// square root of the largest double can still give one that is not finite,
// which Core Animation raises for; this bound leaves room for a few sums.
inline constexpr double kLargestLayoutLength = 1e153;

// Whether the value is within that bound; NaN is not.
inline bool isLayoutLength(double value) { return std::abs(value) <= kLargestLayoutLength; }
