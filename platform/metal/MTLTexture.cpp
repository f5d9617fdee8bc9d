#include "metal/MTLTexture.h"

#include "metal/MetalProtocols.h"
#include "objc/Methods.h"

#include <cstdio>
#include <cstdlib>

namespace {
NSUInteger byteCount(NSUInteger width, NSUInteger height) {
  using platform::metal::kMaxTextureSide;
  if (width > kMaxTextureSide || height > kMaxTextureSide) {
    std::fprintf(stderr, "Metal: a texture of %llu x %llu pixels is beyond the limit of %llu\n",
                 static_cast<unsigned long long>(width), static_cast<unsigned long long>(height),
                 static_cast<unsigned long long>(kMaxTextureSide));
    std::abort();
  }
  return width * height * 4;
}
} // namespace

MTLTexture::MTLTexture(NSUInteger width, NSUInteger height, MTLPixelFormat format)
    : width_(width), height_(height), format_(format), bytes_(byteCount(width, height)) {}

NS_IMPLEMENT_CLASS_NAMED(MTLTexture, NSObject, "MTLStandInTexture") {
  using namespace platform;
  metal::adoptProtocol(cls, "MTLTexture");
  method<&MTLTexture::width>(cls, "width");
  method<&MTLTexture::height>(cls, "height");
  method<&MTLTexture::pixelFormat>(cls, "pixelFormat");
}
