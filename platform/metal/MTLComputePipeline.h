#pragma once

#include "metal/MTLFunction.h"
#include "objc/NSObject.h"

#include <memory>

// A kernel function ready to dispatch.
class MTLComputePipelineState : public NSObject {
  NS_CLASS(MTLComputePipelineState, NSObject)

public:
  // The most threads one threadgroup holds, as on the platform's GPUs.
  static constexpr NSUInteger maxTotalThreadsPerThreadgroup = 1024;

  explicit MTLComputePipelineState(std::shared_ptr<MTLFunction> kernel)
      : kernel_(std::move(kernel)) {}
  const MTLFunction &kernelFunction() const { return *kernel_; }

private:
  std::shared_ptr<MTLFunction> kernel_;
};
