#include "metal/MTLBuffer.h"

#include "metal/MetalProtocols.h"
#include "objc/Methods.h"

NS_IMPLEMENT_CLASS_NAMED(MTLBuffer, NSObject, "MTLStandInBuffer") {
  using namespace platform;
  metal::adoptProtocol(cls, "MTLBuffer");
  method<&MTLBuffer::length>(cls, "length");
  method<&MTLBuffer::contents>(cls, "contents");
}
