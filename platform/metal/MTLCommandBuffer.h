#pragma once

#include "metal/BufferBinding.h"
#include "metal/MTLCommandRecord.h"
#include "metal/MTLComputePipeline.h"
#include "metal/MTLRenderPass.h"
#include "metal/MTLRenderPipeline.h"
#include "objc/NSObject.h"

#include <array>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CAMetalDrawable;
class MTLDevice;
class MTLComputeCommandEncoder;
class MTLRenderCommandEncoder;
namespace platform::metal {
class GPU;
}

// Commit hands the recorded work to the GPU and returns: the GPU's own
// thread runs it after what was committed before it (the rasterizer spreads
// each draw over the cores), the status going committed, scheduled,
// completed.
class MTLCommandBuffer : public NSObject {
  NS_CLASS(MTLCommandBuffer, NSObject)

public:
  explicit MTLCommandBuffer(std::weak_ptr<MTLDevice> device) : device_(std::move(device)) {}

  // Nil when the pass has no texture on colour attachment 0.
  std::shared_ptr<MTLRenderCommandEncoder>
  renderCommandEncoderWithDescriptor(const std::shared_ptr<MTLRenderPassDescriptor> &pass);
  // Its dispatches run before the passes encoded after it.
  std::shared_ptr<MTLComputeCommandEncoder> computeCommandEncoder();
  // The drawable goes on screen when the buffer completes.
  void presentDrawable(const std::shared_ptr<CAMetalDrawable> &drawable);
  void commit();
  // Called with the buffer on the GPU's thread, never the main one, as the
  // GPU takes it up and once its work has run; only before commit.
  void addScheduledHandler(std::function<void(MTLCommandBuffer &)> handler);
  void addCompletedHandler(std::function<void(MTLCommandBuffer &)> handler);
  // Blocks until the buffer has completed; its completed handlers may still
  // be running.
  void waitUntilCompleted();
  // Blocks until the GPU has taken the buffer up.
  void waitUntilScheduled();
  MTLCommandBufferStatus status() const;

private:
  friend class MTLComputeCommandEncoder;
  friend class MTLRenderCommandEncoder;
  friend class platform::metal::GPU;
  using Handlers = std::vector<std::function<void(MTLCommandBuffer &)>>;

  // Its queue's device, whose objects alone it may use.
  std::weak_ptr<MTLDevice> device_;

  struct Draw {
    std::shared_ptr<MTLRenderPipelineState> pipeline;
    platform::metal::BufferBindings fragmentBuffers;
    MTLScissorRect scissor;
    NSUInteger vertexStart, vertexCount;
  };
  struct Dispatch {
    std::shared_ptr<MTLComputePipelineState> pipeline;
    platform::metal::BufferBindings buffers;
    NSUInteger threads;
  };
  // A render pass has a texture; a compute pass has none.
  struct Pass {
    std::shared_ptr<MTLTexture> texture;
    MTLLoadAction loadAction;
    MTLClearColor clearColor;
    std::vector<Draw> draws;
    std::vector<Dispatch> dispatches;
  };

  void record(platform::testing::RecordedCommand command);
  void requireNotCommitted(const char *message) const;
  // On the GPU's thread: the work, the presents and the handlers.
  void runOnGPU();
  void execute();
  // The bytes at each fragment buffer index of the last draw into texture.
  std::vector<std::vector<std::uint8_t>> lastFragmentBytesInto(const MTLTexture &texture) const;

  mutable std::mutex mutex_;
  std::condition_variable completed_;
  MTLCommandBufferStatus status_ = MTLCommandBufferStatusNotEnqueued;
  bool encoding_ = false;
  std::vector<platform::testing::RecordedCommand> commands_;
  std::vector<Pass> passes_;
  // What the encoder has set for the draws that follow.
  std::shared_ptr<MTLRenderPipelineState> pipeline_;
  platform::metal::BufferBindings fragmentBuffers_;
  MTLScissorRect scissor_{};
  std::shared_ptr<MTLComputePipelineState> computePipeline_;
  platform::metal::BufferBindings computeBuffers_;
  std::vector<std::shared_ptr<CAMetalDrawable>> presented_;
  Handlers scheduledHandlers_, completedHandlers_;
};
