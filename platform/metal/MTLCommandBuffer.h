#pragma once

#include "metal/MTLCommandRecord.h"
#include "metal/MTLRenderPass.h"
#include "metal/MTLRenderPipeline.h"
#include "objc/NSObject.h"

#include <array>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class CAMetalDrawable;
class MTLRenderCommandEncoder;

// Commit runs the recorded work at once on the committing thread (the
// rasterizer spreads each draw over the cores), so the buffer is complete
// when commit returns; the platform would run it later on the GPU.
class MTLCommandBuffer : public NSObject {
  NS_CLASS(MTLCommandBuffer, NSObject)

public:
  // Nil when the pass has no texture on colour attachment 0.
  std::shared_ptr<MTLRenderCommandEncoder>
  renderCommandEncoderWithDescriptor(const std::shared_ptr<MTLRenderPassDescriptor> &pass);
  void presentDrawable(const std::shared_ptr<CAMetalDrawable> &drawable);
  void commit();
  // Called with the buffer once its work has run, on the committing thread;
  // only before commit.
  void addCompletedHandler(std::function<void(MTLCommandBuffer &)> handler);
  void waitUntilCompleted();
  MTLCommandBufferStatus status() const;

private:
  friend class MTLRenderCommandEncoder;

  struct Draw {
    std::shared_ptr<MTLRenderPipelineState> pipeline;
    std::array<std::shared_ptr<std::vector<std::uint8_t>>, 31> fragmentBytes;
    NSUInteger vertexStart, vertexCount;
  };
  struct Pass {
    std::shared_ptr<MTLTexture> texture;
    MTLLoadAction loadAction;
    MTLClearColor clearColor;
    std::vector<Draw> draws;
  };

  void record(platform::testing::RecordedCommand command);
  void requireNotCommitted(const char *message) const;
  void execute();

  mutable std::mutex mutex_;
  MTLCommandBufferStatus status_ = MTLCommandBufferStatusNotEnqueued;
  bool encoding_ = false;
  std::vector<platform::testing::RecordedCommand> commands_;
  std::vector<Pass> passes_;
  // What the encoder has set for the draws that follow.
  std::shared_ptr<MTLRenderPipelineState> pipeline_;
  std::array<std::shared_ptr<std::vector<std::uint8_t>>, 31> fragmentBytes_;
  std::vector<std::shared_ptr<CAMetalDrawable>> presented_;
  std::vector<std::function<void(MTLCommandBuffer &)>> completedHandlers_;
};
