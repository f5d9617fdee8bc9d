#pragma once

#include "foundation/NSError.h"
#include "metal/MTLBuffer.h"
#include "metal/MTLCommandQueue.h"
#include "metal/MTLComputePipeline.h"
#include "metal/MTLLibrary.h"
#include "metal/MTLRenderPipeline.h"
#include "objc/NSObject.h"

#include <functional>
#include <memory>
#include <string>

class MTLCompileOptions;

// A GPU of the system: each is the same CPU rasterizer that runs the
// compiled shaders, under a name of its own.
class MTLDevice : public NSObject {
  NS_CLASS(MTLDevice, NSObject)

public:
  MTLDevice(std::string name, bool lowPower) : name_(std::move(name)), lowPower_(lowPower) {}

  const std::string &name() const { return name_; }
  bool isLowPower() const { return lowPower_; }
  std::shared_ptr<MTLCommandQueue> newCommandQueue();
  // Compiles shading-language source with options (nil: the defaults); nil
  // with *error set when it fails, as for what the platform's compiler
  // refuses.
  std::shared_ptr<MTLLibrary>
  newLibraryWithSource(const std::string &source, const std::shared_ptr<MTLCompileOptions> &options,
                       std::shared_ptr<NSError> *error);
  using NewLibraryHandler =
      std::function<void(const std::shared_ptr<MTLLibrary> &, const std::shared_ptr<NSError> &)>;
  // The same on the GPU's thread, as the platform compiles on a thread of
  // its own: returns at once; handler is then called there with the library
  // or the error. The platform::testing waits for the GPU wait for it too.
  void newLibraryWithSourceAsync(const std::string &source,
                                 const std::shared_ptr<MTLCompileOptions> &options,
                                 NewLibraryHandler handler);
  std::shared_ptr<MTLRenderPipelineState> newRenderPipelineStateWithDescriptor(
      const std::shared_ptr<MTLRenderPipelineDescriptor> &descriptor,
      std::shared_ptr<NSError> *error);
  std::shared_ptr<MTLComputePipelineState>
  newComputePipelineStateWithFunction(const std::shared_ptr<MTLFunction> &function,
                                      std::shared_ptr<NSError> *error);
  // Zeroed memory in the options' storage mode.
  std::shared_ptr<MTLBuffer> newBufferWithLength(NSUInteger length, NSUInteger options);

private:
  std::string name_;
  bool lowPower_;
};

namespace platform {
// The device as the stand-in's C++ side holds it; nil when Metal is switched
// off (platform::testing::setMetalDeviceAvailable).
std::shared_ptr<MTLDevice> MTLCreateSystemDefaultDevice();
// Every device; none when Metal is switched off.
std::vector<std::shared_ptr<MTLDevice>> MTLCopyAllDevices();
} // namespace platform

extern "C" {
// The same device, owned by the caller.
id MTLCreateSystemDefaultDevice(void);
// An array of every device, owned by the caller. *observer is given a token
// for MTLRemoveDeviceObserver; devices never come or go here, so handler is
// never called.
id MTLCopyAllDevicesWithObserver(id *observer, void *handler);
void MTLRemoveDeviceObserver(id observer);
}
