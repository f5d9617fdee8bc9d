#include "metal/MTLCommandBuffer.h"

#include "ProcessState.h"
#include "metal/MTLRenderCommandEncoder.h"
#include "metal/MetalFault.h"
#include "metal/MetalProtocols.h"
#include "metal/Rasterizer.h"
#include "objc/Methods.h"
#include "quartzcore/CAMetalDrawable.h"
#include "quartzcore/CAMetalLayer.h"

using platform::metal::metalFault;
using Kind = platform::testing::RecordedCommand::Kind;

void MTLCommandBuffer::requireNotCommitted(const char *message) const {
  if (status_ != MTLCommandBufferStatusNotEnqueued)
    metalFault(std::string(message) + " on a command buffer that is already committed");
}

std::shared_ptr<MTLRenderCommandEncoder> MTLCommandBuffer::renderCommandEncoderWithDescriptor(
    const std::shared_ptr<MTLRenderPassDescriptor> &pass) {
  std::lock_guard lock(mutex_);
  requireNotCommitted("renderCommandEncoderWithDescriptor:");
  if (encoding_)
    metalFault("renderCommandEncoderWithDescriptor: the previous encoder has not ended");
  if (!pass || !pass->colorAttachments()[0]->texture())
    return nullptr;
  const auto &attachment = *pass->colorAttachments()[0];
  encoding_ = true;
  pipeline_.reset();
  fragmentBytes_ = {};
  passes_.push_back({attachment.texture(), attachment.loadAction(), attachment.clearColor(), {}});
  commands_.push_back({.kind = Kind::beginRenderPass,
                       .loadAction = attachment.loadAction(),
                       .storeAction = attachment.storeAction(),
                       .clearColor = attachment.clearColor()});
  return alloc<MTLRenderCommandEncoder>(weakSelf<MTLCommandBuffer>());
}

void MTLCommandBuffer::presentDrawable(const std::shared_ptr<CAMetalDrawable> &drawable) {
  std::lock_guard lock(mutex_);
  requireNotCommitted("presentDrawable:");
  if (!drawable)
    return;
  presented_.push_back(drawable);
  commands_.push_back({.kind = Kind::presentDrawable});
}

void MTLCommandBuffer::commit() {
  {
    std::lock_guard lock(mutex_);
    requireNotCommitted("commit");
    if (encoding_)
      metalFault("commit: an encoder has not ended");
    status_ = MTLCommandBufferStatusCommitted;
    commands_.push_back({.kind = Kind::commit});
    auto &metal = platform::state().metal;
    std::lock_guard records(metal.mutex);
    metal.committedCommandBuffers.push_back(commands_);
  }
  execute();
}

void MTLCommandBuffer::execute() {
  // Nothing else changes a committed buffer, so the work runs unlocked.
  for (auto &pass : passes_) {
    // Contents the load action leaves undefined keep what the texture held.
    if (pass.loadAction == MTLLoadActionClear)
      platform::metal::clearTexture(*pass.texture, pass.clearColor);
    for (auto &draw : pass.draws) {
      const void *buffers[31] = {};
      for (size_t i = 0; i < draw.fragmentBytes.size(); ++i)
        if (draw.fragmentBytes[i])
          buffers[i] = draw.fragmentBytes[i]->data();
      platform::metal::rasterizeTriangles(*pass.texture, *draw.pipeline, buffers, draw.vertexStart,
                                          draw.vertexCount);
    }
  }
  for (auto &drawable : presented_)
    if (auto layer = drawable->layer())
      layer->present(drawable);
  std::vector<std::function<void(MTLCommandBuffer &)>> handlers;
  {
    std::lock_guard lock(mutex_);
    passes_.clear();
    presented_.clear();
    status_ = MTLCommandBufferStatusCompleted;
    handlers.swap(completedHandlers_);
  }
  for (auto &handler : handlers)
    handler(*this);
}

void MTLCommandBuffer::addCompletedHandler(std::function<void(MTLCommandBuffer &)> handler) {
  std::lock_guard lock(mutex_);
  requireNotCommitted("addCompletedHandler:");
  if (handler)
    completedHandlers_.push_back(std::move(handler));
}

void MTLCommandBuffer::waitUntilCompleted() {
  std::lock_guard lock(mutex_);
  if (status_ == MTLCommandBufferStatusNotEnqueued)
    metalFault("waitUntilCompleted on a command buffer that is not committed");
}

MTLCommandBufferStatus MTLCommandBuffer::status() const {
  std::lock_guard lock(mutex_);
  return status_;
}

NS_IMPLEMENT_CLASS_NAMED(MTLCommandBuffer, NSObject, "MTLStandInCommandBuffer") {
  using namespace platform;
  metal::adoptProtocol(cls, "MTLCommandBuffer");
  method<&MTLCommandBuffer::renderCommandEncoderWithDescriptor>(
      cls, "renderCommandEncoderWithDescriptor:");
  method<&MTLCommandBuffer::presentDrawable>(cls, "presentDrawable:");
  method<&MTLCommandBuffer::commit>(cls, "commit");
  method<&MTLCommandBuffer::addCompletedHandler>(cls, "addCompletedHandler:");
  method<&MTLCommandBuffer::waitUntilCompleted>(cls, "waitUntilCompleted");
  method<&MTLCommandBuffer::status>(cls, "status");
}
