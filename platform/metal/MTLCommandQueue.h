#pragma once

#include "metal/MTLCommandBuffer.h"
#include "objc/NSObject.h"

#include <memory>

class MTLDevice;

class MTLCommandQueue : public NSObject {
  NS_CLASS(MTLCommandQueue, NSObject)

public:
  explicit MTLCommandQueue(std::weak_ptr<MTLDevice> device) : device_(std::move(device)) {}

  std::shared_ptr<MTLDevice> device() const { return device_.lock(); }
  std::shared_ptr<MTLCommandBuffer> commandBuffer();

private:
  std::weak_ptr<MTLDevice> device_;
};
