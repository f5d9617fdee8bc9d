#include "appkit/NSColor.h"

#include "appkit/NSAppearance.h"
#include "appkit/NSApplication.h"
#include "objc/Methods.h"

std::shared_ptr<NSColor> NSColor::clearColor() {
  return alloc<NSColor>(CGColorCreateSRGB(0, 0, 0, 0));
}

std::shared_ptr<NSColor> NSColor::windowBackgroundColor() {
  return alloc<NSColor>(CGColorCreateSRGB(0.925, 0.925, 0.925, 1),
                        CGColorCreateSRGB(0.16, 0.16, 0.17, 1));
}

CGColorRef NSColor::CGColor() const {
  auto appearance =
      platform::NSApp ? platform::NSApp->effectiveAppearance() : platform::systemAppearance();
  return resolvedCGColor(appearance->name() == platform::NSAppearanceNameDarkAqua);
}

std::shared_ptr<NSColor> NSColor::colorWithSRGBRed(double red, double green, double blue,
                                                   double alpha) {
  return alloc<NSColor>(CGColorCreateSRGB(red, green, blue, alpha));
}

NS_IMPLEMENT_CLASS(NSColor, NSObject) {
  using namespace platform;
  classMethod<&NSColor::clearColor>(cls, "clearColor");
  classMethod<&NSColor::windowBackgroundColor>(cls, "windowBackgroundColor");
  classMethod<&NSColor::colorWithSRGBRed>(cls, "colorWithSRGBRed:green:blue:alpha:");
  method<&NSColor::CGColor>(cls, "CGColor");
  method<&NSColor::alphaComponent>(cls, "alphaComponent");
}
