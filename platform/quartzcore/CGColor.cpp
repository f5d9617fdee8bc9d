#include "quartzcore/CGColor.h"

CGColorRef CGColorCreateSRGB(double red, double green, double blue, double alpha) {
  return alloc<CGColor>(std::array{red, green, blue, alpha});
}

NS_IMPLEMENT_CLASS(CGColor, NSObject) {}
