#include "metal/MTLTexture.h"

#include "metal/MetalProtocols.h"
#include "objc/Methods.h"

NS_IMPLEMENT_CLASS_NAMED(MTLTexture, NSObject, "MTLStandInTexture") {
  using namespace platform;
  metal::adoptProtocol(cls, "MTLTexture");
  method<&MTLTexture::width>(cls, "width");
  method<&MTLTexture::height>(cls, "height");
  method<&MTLTexture::pixelFormat>(cls, "pixelFormat");
}
