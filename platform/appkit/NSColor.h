#pragma once

#include "objc/NSObject.h"
#include "quartzcore/CGColor.h"

#include <memory>

class NSColor : public NSObject {
  NS_CLASS(NSColor, NSObject)

public:
  explicit NSColor(CGColorRef color) : color_(std::move(color)) {}
  // A dynamic colour: one for the light appearances, one for the dark.
  NSColor(CGColorRef light, CGColorRef dark) : color_(std::move(light)), dark_(std::move(dark)) {}

  static std::shared_ptr<NSColor> clearColor();
  // Dynamic: light or dark as the appearance it is drawn in.
  static std::shared_ptr<NSColor> windowBackgroundColor();
  // Components outside 0..1 are kept as given (extended sRGB).
  static std::shared_ptr<NSColor> colorWithSRGBRed(double red, double green, double blue,
                                                   double alpha);

  // Resolved in the current drawing appearance, which outside drawing is
  // the application's.
  CGColorRef CGColor() const;
  CGColorRef resolvedCGColor(bool dark) const { return dark && dark_ ? dark_ : color_; }
  double alphaComponent() const { return color_->alpha(); }

private:
  CGColorRef color_;
  // Null for a colour that is the same in every appearance.
  CGColorRef dark_;
};
