#include "metal/MTLCommandBuffer.h"

#include "ProcessState.h"
#include "metal/MTLComputeCommandEncoder.h"
#include "metal/MTLRenderCommandEncoder.h"
#include "metal/MetalFault.h"
#include "metal/MetalProtocols.h"
#include "metal/Rasterizer.h"
#include "metal/RasterizerPool.h"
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
  if (!pass || !pass->colorAttachments()[0]->texture() ||
      platform::state().metal.takeRefusedRenderEncoder())
    return nullptr;
  const auto &attachment = *pass->colorAttachments()[0];
  encoding_ = true;
  pipeline_.reset();
  fragmentBuffers_ = {};
  scissor_ = {0, 0, attachment.texture()->width(), attachment.texture()->height()};
  passes_.push_back(
      {attachment.texture(), attachment.loadAction(), attachment.clearColor(), {}, {}});
  commands_.push_back({.kind = Kind::beginRenderPass,
                       .loadAction = attachment.loadAction(),
                       .storeAction = attachment.storeAction(),
                       .clearColor = attachment.clearColor()});
  return alloc<MTLRenderCommandEncoder>(weakSelf<MTLCommandBuffer>());
}

std::shared_ptr<MTLComputeCommandEncoder> MTLCommandBuffer::computeCommandEncoder() {
  std::lock_guard lock(mutex_);
  requireNotCommitted("computeCommandEncoder");
  if (encoding_)
    metalFault("computeCommandEncoder: the previous encoder has not ended");
  encoding_ = true;
  computePipeline_.reset();
  computeBuffers_ = {};
  passes_.push_back({});
  commands_.push_back({.kind = Kind::beginComputePass});
  return alloc<MTLComputeCommandEncoder>(weakSelf<MTLCommandBuffer>());
}

namespace {

// Runs a kernel once for each thread of a one-dimensional grid, the grid
// spread over the rasterizer's threads.
void runDispatch(const MTLComputePipelineState &pipeline,
                 const platform::metal::BufferBindings &bindings, NSUInteger threads) {
  const auto entry = reinterpret_cast<metal_kernel_entry>(pipeline.kernelFunction().entry());
  const auto buffers = platform::metal::bufferAddresses(bindings);
  auto &pool = platform::metal::RasterizerPool::shared();
  const NSUInteger perTask = std::max<NSUInteger>(256, threads / (pool.threadCount() * 4));
  const int tasks = static_cast<int>((threads + perTask - 1) / perTask);
  pool.run(tasks, [&](int task) {
    const NSUInteger begin = static_cast<NSUInteger>(task) * perTask;
    entry(static_cast<unsigned>(begin), static_cast<unsigned>(std::min(threads, begin + perTask)),
          buffers.data());
  });
}

} // namespace

void MTLCommandBuffer::presentDrawable(const std::shared_ptr<CAMetalDrawable> &drawable) {
  std::lock_guard lock(mutex_);
  requireNotCommitted("presentDrawable:");
  if (!drawable)
    return;
  presented_.push_back(drawable);
  commands_.push_back({.kind = Kind::presentDrawable});
}

void MTLCommandBuffer::commit() {
  std::vector<platform::testing::RecordedCommand> commands;
  {
    std::lock_guard lock(mutex_);
    requireNotCommitted("commit");
    if (encoding_)
      metalFault("commit: an encoder has not ended");
    status_ = MTLCommandBufferStatusCommitted;
    commands_.push_back({.kind = Kind::commit});
    commands.swap(commands_);
  }
  auto &metal = platform::state().metal;
  metal.recordCommit(std::move(commands));
  metal.gpu.submit(self<MTLCommandBuffer>());
}

void MTLCommandBuffer::runOnGPU() {
  Handlers scheduled, completed;
  {
    std::lock_guard lock(mutex_);
    status_ = MTLCommandBufferStatusScheduled;
    scheduled.swap(scheduledHandlers_);
  }
  completed_.notify_all();
  for (auto &handler : scheduled)
    handler(*this);
  execute();
  {
    std::lock_guard lock(mutex_);
    status_ = MTLCommandBufferStatusCompleted;
    completed.swap(completedHandlers_);
  }
  completed_.notify_all();
  for (auto &handler : completed)
    handler(*this);
}

void MTLCommandBuffer::execute() {
  // After commit only the GPU's thread touches the passes and the presents.
  for (auto &pass : passes_) {
    for (auto &dispatch : pass.dispatches)
      runDispatch(*dispatch.pipeline, dispatch.buffers, dispatch.threads);
    if (!pass.texture)
      continue;
    // Contents the load action leaves undefined keep what the texture held.
    if (pass.loadAction == MTLLoadActionClear)
      platform::metal::clearTexture(*pass.texture, pass.clearColor);
    if (!pass.draws.empty())
      pass.texture->lastFragmentBytes() = lastFragmentBytesInto(*pass.texture);
    for (auto &draw : pass.draws) {
      const auto buffers = platform::metal::bufferAddresses(draw.fragmentBuffers);
      auto counts =
          platform::metal::rasterizeTriangles(*pass.texture, *draw.pipeline, buffers.data(),
                                              draw.scissor, draw.vertexStart, draw.vertexCount);
      auto &metal = platform::state().metal;
      std::lock_guard lock(metal.mutex);
      metal.fragments.rasterized += counts.rasterized;
      metal.fragments.settledEarly += counts.settledEarly;
    }
  }
  for (auto &drawable : presented_)
    if (auto layer = drawable->layer())
      layer->present(drawable, drawable->texture()->lastFragmentBytes());
  passes_.clear();
  presented_.clear();
}

void MTLCommandBuffer::addScheduledHandler(std::function<void(MTLCommandBuffer &)> handler) {
  std::lock_guard lock(mutex_);
  requireNotCommitted("addScheduledHandler:");
  if (handler)
    scheduledHandlers_.push_back(std::move(handler));
}

void MTLCommandBuffer::addCompletedHandler(std::function<void(MTLCommandBuffer &)> handler) {
  std::lock_guard lock(mutex_);
  requireNotCommitted("addCompletedHandler:");
  if (handler)
    completedHandlers_.push_back(std::move(handler));
}

std::vector<std::vector<std::uint8_t>>
MTLCommandBuffer::lastFragmentBytesInto(const MTLTexture &texture) const {
  std::vector<std::vector<std::uint8_t>> bytes;
  for (auto pass = passes_.rbegin(); pass != passes_.rend(); ++pass) {
    if (pass->texture.get() != &texture || pass->draws.empty())
      continue;
    for (auto &binding : pass->draws.back().fragmentBuffers)
      bytes.push_back(binding.contents());
    while (!bytes.empty() && bytes.back().empty())
      bytes.pop_back();
    break;
  }
  return bytes;
}

void MTLCommandBuffer::waitUntilCompleted() {
  std::unique_lock lock(mutex_);
  if (status_ == MTLCommandBufferStatusNotEnqueued)
    metalFault("waitUntilCompleted on a command buffer that is not committed");
  if (status_ == MTLCommandBufferStatusCompleted)
    return;
  if (platform::state().metal.gpu.isGPUThread())
    metalFault("waitUntilCompleted in a handler, for a buffer behind it: the GPU would wait for "
               "itself");
  completed_.wait(lock, [&] { return status_ == MTLCommandBufferStatusCompleted; });
}

void MTLCommandBuffer::waitUntilScheduled() {
  std::unique_lock lock(mutex_);
  if (status_ == MTLCommandBufferStatusNotEnqueued)
    metalFault("waitUntilScheduled on a command buffer that is not committed");
  completed_.wait(lock, [&] { return status_ >= MTLCommandBufferStatusScheduled; });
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
  method<&MTLCommandBuffer::computeCommandEncoder>(cls, "computeCommandEncoder");
  method<&MTLCommandBuffer::presentDrawable>(cls, "presentDrawable:");
  method<&MTLCommandBuffer::commit>(cls, "commit");
  method<&MTLCommandBuffer::addScheduledHandler>(cls, "addScheduledHandler:");
  method<&MTLCommandBuffer::addCompletedHandler>(cls, "addCompletedHandler:");
  method<&MTLCommandBuffer::waitUntilCompleted>(cls, "waitUntilCompleted");
  method<&MTLCommandBuffer::waitUntilScheduled>(cls, "waitUntilScheduled");
  method<&MTLCommandBuffer::status>(cls, "status");
}
