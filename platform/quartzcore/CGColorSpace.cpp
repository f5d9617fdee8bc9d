#include "quartzcore/CGColorSpace.h"

#include "foundation/NSString.h"
#include "objc/Methods.h"

const std::string platform::kCGColorSpaceSRGB = "kCGColorSpaceSRGB";

id const kCGColorSpaceSRGB = platform::constantString(platform::kCGColorSpaceSRGB);

id CGColorSpaceCreateWithName(id name) {
  if (!name || platform::stringFromObject(name) != platform::kCGColorSpaceSRGB)
    return nullptr;
  auto space = alloc<CGColorSpace>(platform::kCGColorSpaceSRGB);
  space->retain();
  return space->objcObject();
}

NS_IMPLEMENT_CLASS(CGColorSpace, NSObject) {}
