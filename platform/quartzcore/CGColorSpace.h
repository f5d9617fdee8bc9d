#pragma once

#include "objc/NSObject.h"

#include <memory>
#include <string>

// A named colour space. An object, so that it passes wherever the platform
// takes an id.
class CGColorSpace : public NSObject {
  NS_CLASS(CGColorSpace, NSObject)

public:
  explicit CGColorSpace(std::string name) : name_(std::move(name)) {}

  const std::string &name() const { return name_; }

private:
  std::string name_;
};

namespace platform {
// The name of the sRGB colour space, as the stand-in's C++ side compares it.
extern const std::string kCGColorSpaceSRGB;
} // namespace platform

extern "C" {
extern id const kCGColorSpaceSRGB;
// Owned by the caller; NULL for a name it does not know. Only sRGB is
// modelled: the glow is the one user, and every other name answers NULL.
id CGColorSpaceCreateWithName(id name);
}
