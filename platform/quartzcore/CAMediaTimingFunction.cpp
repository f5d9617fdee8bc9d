#include "quartzcore/CAMediaTimingFunction.h"

#include "objc/Methods.h"

#include <algorithm>
#include <cmath>

namespace {
// One coordinate of the cubic Bézier with end points 0 and 1.
double bezier(double t, double p1, double p2) {
  double u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

double bezierSlope(double t, double p1, double p2) {
  double u = 1 - t;
  return 3 * u * u * p1 + 6 * u * t * (p2 - p1) + 3 * t * t * (1 - p2);
}
} // namespace

CAMediaTimingFunction::CAMediaTimingFunction(float c1x, float c1y, float c2x, float c2y)
    : points_{c1x, c1y, c2x, c2y} {}

std::shared_ptr<CAMediaTimingFunction>
CAMediaTimingFunction::functionWithControlPoints(float c1x, float c1y, float c2x, float c2y) {
  return alloc<CAMediaTimingFunction>(c1x, c1y, c2x, c2y);
}

void CAMediaTimingFunction::getControlPointAtIndex(std::size_t index, float values[2]) const {
  switch (index) {
  case 0:
    values[0] = values[1] = 0;
    return;
  case 1:
  case 2:
    values[0] = points_[2 * (index - 1)];
    values[1] = points_[2 * (index - 1) + 1];
    return;
  default:
    values[0] = values[1] = 1;
  }
}

double CAMediaTimingFunction::solveForInput(double fraction) const {
  double x = std::clamp(std::isnan(fraction) ? 0.0 : fraction, 0.0, 1.0);
  double x1 = points_[0], y1 = points_[1], x2 = points_[2], y2 = points_[3];
  // Newton's method from t = x converges in a few steps on the usual curves;
  // bisection finishes the job where the slope is too flat for it.
  double t = x;
  for (int i = 0; i < 8; ++i) {
    double error = bezier(t, x1, x2) - x;
    if (std::fabs(error) < 1e-9)
      return bezier(t, y1, y2);
    double slope = bezierSlope(t, x1, x2);
    if (std::fabs(slope) < 1e-6)
      break;
    t -= error / slope;
  }
  double low = 0, high = 1;
  t = x;
  for (int i = 0; i < 60 && high - low > 1e-12; ++i) {
    double value = bezier(t, x1, x2);
    if (value < x)
      low = t;
    else
      high = t;
    t = (low + high) / 2;
  }
  return bezier(t, y1, y2);
}

NS_IMPLEMENT_CLASS(CAMediaTimingFunction, NSObject) {
  platform::classMethod<&CAMediaTimingFunction::functionWithControlPoints>(
      cls, "functionWithControlPoints::::");
}
