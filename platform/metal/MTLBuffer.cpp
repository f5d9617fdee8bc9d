#include "metal/MTLBuffer.h"

#include "metal/MTLDevice.h"
#include "metal/MetalFault.h"
#include "metal/MetalProtocols.h"
#include "objc/Methods.h"

void *MTLBuffer::cpuContents() {
  if (storageMode_ == MTLStorageModePrivate)
    platform::metal::metalFault("contents: the buffer is in private storage, which only the GPU "
                                "may read or write");
  return contents();
}

NS_IMPLEMENT_CLASS_NAMED(MTLBuffer, NSObject, "MTLStandInBuffer") {
  using namespace platform;
  metal::adoptProtocol(cls, "MTLBuffer");
  method<&MTLBuffer::length>(cls, "length");
  method<&MTLBuffer::cpuContents>(cls, "contents");
  method<&MTLBuffer::device>(cls, "device");
  method<&MTLBuffer::storageMode>(cls, "storageMode");
}
