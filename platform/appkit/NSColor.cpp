#include "appkit/NSColor.h"

std::shared_ptr<NSColor> NSColor::clearColor() {
  return alloc<NSColor>(CGColorCreateSRGB(0, 0, 0, 0));
}

std::shared_ptr<NSColor> NSColor::windowBackgroundColor() {
  return alloc<NSColor>(CGColorCreateSRGB(0.925, 0.925, 0.925, 1));
}

std::shared_ptr<NSColor> NSColor::colorWithSRGBRed(double red, double green, double blue,
                                                   double alpha) {
  return alloc<NSColor>(CGColorCreateSRGB(red, green, blue, alpha));
}

NS_IMPLEMENT_CLASS(NSColor, NSObject) {}
