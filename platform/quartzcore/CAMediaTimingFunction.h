#pragma once

#include "objc/NSObject.h"

#include <cstddef>
#include <memory>

// The pacing of an animation: a cubic Bézier from (0, 0) to (1, 1) with two
// control points, mapping the elapsed fraction of the duration (x) to the
// fraction of the change (y).
class CAMediaTimingFunction : public NSObject {
  NS_CLASS(CAMediaTimingFunction, NSObject)

public:
  CAMediaTimingFunction(float c1x, float c1y, float c2x, float c2y);

  static std::shared_ptr<CAMediaTimingFunction> functionWithControlPoints(float c1x, float c1y,
                                                                          float c2x, float c2y);

  // Index 0 is (0, 0), 1 and 2 the control points, 3 is (1, 1).
  void getControlPointAtIndex(std::size_t index, float values[2]) const;

  // The curve's y where its x is fraction, with fraction limited to 0..1.
  // The platform keeps this solver private; the stand-in's animations need
  // it in the open.
  double solveForInput(double fraction) const;

private:
  float points_[4];
};
