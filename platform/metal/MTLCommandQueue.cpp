#include "metal/MTLCommandQueue.h"

std::shared_ptr<MTLCommandBuffer> MTLCommandQueue::commandBuffer() {
  return alloc<MTLCommandBuffer>();
}

NS_IMPLEMENT_CLASS(MTLCommandQueue, NSObject) {}
