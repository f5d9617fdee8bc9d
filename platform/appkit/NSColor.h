#pragma once

#include "objc/NSObject.h"
#include "quartzcore/CGColor.h"

#include <memory>

class NSColor : public NSObject {
  NS_CLASS(NSColor, NSObject)

public:
  explicit NSColor(CGColorRef color) : color_(std::move(color)) {}

  static std::shared_ptr<NSColor> clearColor();
  static std::shared_ptr<NSColor> windowBackgroundColor();
  // Components outside 0..1 are kept as given (extended sRGB).
  static std::shared_ptr<NSColor> colorWithSRGBRed(double red, double green, double blue,
                                                   double alpha);

  CGColorRef CGColor() const { return color_; }
  double alphaComponent() const { return color_->alpha(); }

private:
  CGColorRef color_;
};
