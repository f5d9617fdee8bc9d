#pragma once

#include "foundation/NSError.h"
#include "metal/MTLBuffer.h"
#include "metal/MTLCommandQueue.h"
#include "metal/MTLComputePipeline.h"
#include "metal/MTLLibrary.h"
#include "metal/MTLRenderPipeline.h"
#include "objc/NSObject.h"

#include <memory>
#include <string>

// Compile options are not modelled: every source is compiled the same way,
// and callers pass nil.
class MTLCompileOptions;

// The system's one device: a CPU rasterizer that runs the compiled shaders.
class MTLDevice : public NSObject {
  NS_CLASS(MTLDevice, NSObject)

public:
  std::string name() const { return "Stand-in CPU rasterizer"; }
  std::shared_ptr<MTLCommandQueue> newCommandQueue();
  // Compiles shading-language source; nil with *error set when it fails.
  std::shared_ptr<MTLLibrary>
  newLibraryWithSource(const std::string &source, const std::shared_ptr<MTLCompileOptions> &options,
                       std::shared_ptr<NSError> *error);
  std::shared_ptr<MTLRenderPipelineState> newRenderPipelineStateWithDescriptor(
      const std::shared_ptr<MTLRenderPipelineDescriptor> &descriptor,
      std::shared_ptr<NSError> *error);
  std::shared_ptr<MTLComputePipelineState>
  newComputePipelineStateWithFunction(const std::shared_ptr<MTLFunction> &function,
                                      std::shared_ptr<NSError> *error);
  // Zeroed memory; the resource options are not modelled.
  std::shared_ptr<MTLBuffer> newBufferWithLength(NSUInteger length, NSUInteger options);
};

namespace platform {
// The device as the stand-in's C++ side holds it; nil when Metal is switched
// off (platform::testing::setMetalDeviceAvailable).
std::shared_ptr<MTLDevice> MTLCreateSystemDefaultDevice();
} // namespace platform

// The same device, owned by the caller.
extern "C" id MTLCreateSystemDefaultDevice(void);
