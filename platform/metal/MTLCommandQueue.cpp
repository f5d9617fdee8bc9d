#include "metal/MTLCommandQueue.h"

#include "metal/MTLDevice.h"
#include "metal/MetalProtocols.h"
#include "objc/Methods.h"

std::shared_ptr<MTLCommandBuffer> MTLCommandQueue::commandBuffer() {
  return alloc<MTLCommandBuffer>(device_);
}

NS_IMPLEMENT_CLASS_NAMED(MTLCommandQueue, NSObject, "MTLStandInCommandQueue") {
  using namespace platform;
  metal::adoptProtocol(cls, "MTLCommandQueue");
  method<&MTLCommandQueue::device>(cls, "device");
  method<&MTLCommandQueue::commandBuffer>(cls, "commandBuffer");
}
