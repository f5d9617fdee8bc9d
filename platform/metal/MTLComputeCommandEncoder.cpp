#include "metal/MTLComputeCommandEncoder.h"

#include "metal/MTLCommandBuffer.h"
#include "metal/MetalFault.h"
#include "metal/MetalProtocols.h"
#include "objc/Methods.h"

using platform::metal::metalFault;
using Kind = platform::testing::RecordedCommand::Kind;

std::shared_ptr<MTLCommandBuffer>
MTLComputeCommandEncoder::commandBuffer(const char *message) const {
  auto buffer = buffer_.lock();
  if (!buffer || ended_)
    metalFault(std::string(message) + " on an encoder that has ended");
  return buffer;
}

void MTLComputeCommandEncoder::setComputePipelineState(
    const std::shared_ptr<MTLComputePipelineState> &pipeline) {
  auto b = commandBuffer("setComputePipelineState:");
  std::lock_guard lock(b->mutex_);
  b->computePipeline_ = pipeline;
  b->commands_.push_back({.kind = Kind::setComputePipelineState});
}

void MTLComputeCommandEncoder::setBytes(const void *bytes, NSUInteger length, NSUInteger index) {
  auto b = commandBuffer("setBytes:length:atIndex:");
  auto binding = platform::metal::bytesBinding("setBytes", bytes, length, index);
  std::lock_guard lock(b->mutex_);
  b->computeBuffers_[index] = binding;
  b->commands_.push_back({.kind = Kind::setBytes, .bytes = *binding.bytes, .index = index});
}

void MTLComputeCommandEncoder::setBuffer(const std::shared_ptr<MTLBuffer> &buffer,
                                         NSUInteger offset, NSUInteger index) {
  auto b = commandBuffer("setBuffer:offset:atIndex:");
  auto binding = platform::metal::bufferBinding("setBuffer", buffer, offset, index, b->device_);
  std::lock_guard lock(b->mutex_);
  b->computeBuffers_[index] = binding;
  b->commands_.push_back({.kind = Kind::setBuffer, .index = index, .buffer = buffer});
}

void MTLComputeCommandEncoder::dispatchThreads(MTLSize threads, MTLSize threadsPerThreadgroup) {
  auto b = commandBuffer("dispatchThreads:threadsPerThreadgroup:");
  std::lock_guard lock(b->mutex_);
  if (!b->computePipeline_)
    metalFault("dispatchThreads: no compute pipeline state is set");
  if (threads.height != 1 || threads.depth != 1 || threadsPerThreadgroup.height != 1 ||
      threadsPerThreadgroup.depth != 1)
    metalFault("dispatchThreads: only one-dimensional grids are run here");
  if (threadsPerThreadgroup.width == 0 ||
      threadsPerThreadgroup.width > MTLComputePipelineState::maxTotalThreadsPerThreadgroup)
    metalFault("dispatchThreads: a threadgroup holds from 1 to " +
               std::to_string(MTLComputePipelineState::maxTotalThreadsPerThreadgroup) + " threads");
  platform::metal::requireBound(b->computePipeline_->kernelFunction().info().bufferMask,
                                b->computeBuffers_, "dispatchThreads: the kernel");
  b->passes_.back().dispatches.push_back({b->computePipeline_, b->computeBuffers_, threads.width});
  b->commands_.push_back({.kind = Kind::dispatchThreads,
                          .threads = threads,
                          .threadsPerThreadgroup = threadsPerThreadgroup});
}

void MTLComputeCommandEncoder::endEncoding() {
  auto b = commandBuffer("endEncoding");
  ended_ = true;
  std::lock_guard lock(b->mutex_);
  b->encoding_ = false;
  b->commands_.push_back({.kind = Kind::endEncoding});
}

NS_IMPLEMENT_CLASS_NAMED(MTLComputeCommandEncoder, NSObject, "MTLStandInComputeCommandEncoder") {
  using namespace platform;
  metal::adoptProtocol(cls, "MTLComputeCommandEncoder");
  method<&MTLComputeCommandEncoder::setComputePipelineState>(cls, "setComputePipelineState:");
  method<&MTLComputeCommandEncoder::setBytes>(cls, "setBytes:length:atIndex:");
  method<&MTLComputeCommandEncoder::setBuffer>(cls, "setBuffer:offset:atIndex:");
  method<&MTLComputeCommandEncoder::dispatchThreads>(cls, "dispatchThreads:threadsPerThreadgroup:");
  method<&MTLComputeCommandEncoder::endEncoding>(cls, "endEncoding");
}
