#include "metal/MTLRenderCommandEncoder.h"

#include "metal/MetalProtocols.h"
#include "objc/Methods.h"

#include "metal/MTLCommandBuffer.h"
#include "metal/MetalFault.h"

using platform::metal::metalFault;
using Kind = platform::testing::RecordedCommand::Kind;

std::shared_ptr<MTLCommandBuffer> MTLRenderCommandEncoder::buffer(const char *message) const {
  auto buffer = buffer_.lock();
  if (!buffer || ended_)
    metalFault(std::string(message) + " on an encoder that has ended");
  return buffer;
}

void MTLRenderCommandEncoder::setRenderPipelineState(
    const std::shared_ptr<MTLRenderPipelineState> &pipeline) {
  auto b = buffer("setRenderPipelineState:");
  // As Metal's validation does; without it, a Mac's GPU reads another
  // device's objects.
  if (auto device = b->device_.lock(); pipeline && device && pipeline->device() != device.get())
    metalFault("setRenderPipelineState: with a pipeline state another device made");
  std::lock_guard lock(b->mutex_);
  b->pipeline_ = pipeline;
  b->commands_.push_back({.kind = Kind::setRenderPipelineState, .pipeline = pipeline});
}

void MTLRenderCommandEncoder::setFragmentBytes(const void *bytes, NSUInteger length,
                                               NSUInteger index) {
  auto b = buffer("setFragmentBytes:length:atIndex:");
  auto binding = platform::metal::bytesBinding("setFragmentBytes", bytes, length, index);
  std::lock_guard lock(b->mutex_);
  b->fragmentBuffers_[index] = binding;
  b->commands_.push_back({.kind = Kind::setFragmentBytes, .bytes = *binding.bytes, .index = index});
}

void MTLRenderCommandEncoder::setFragmentBuffer(const std::shared_ptr<MTLBuffer> &buffer,
                                                NSUInteger offset, NSUInteger index) {
  auto b = this->buffer("setFragmentBuffer:offset:atIndex:");
  auto binding =
      platform::metal::bufferBinding("setFragmentBuffer", buffer, offset, index, b->device_);
  std::lock_guard lock(b->mutex_);
  b->fragmentBuffers_[index] = binding;
  b->commands_.push_back({.kind = Kind::setFragmentBuffer, .index = index, .buffer = buffer});
}

void MTLRenderCommandEncoder::setScissorRect(MTLScissorRect rect) {
  auto b = buffer("setScissorRect:");
  std::lock_guard lock(b->mutex_);
  const auto &texture = *b->passes_.back().texture;
  // The platform's validation rejects a rectangle reaching past the target.
  if (rect.x > texture.width() || rect.width > texture.width() - rect.x ||
      rect.y > texture.height() || rect.height > texture.height() - rect.y)
    metalFault("setScissorRect: the rectangle reaches outside the render target");
  b->scissor_ = rect;
  b->commands_.push_back({.kind = Kind::setScissorRect, .scissorRect = rect});
}

void MTLRenderCommandEncoder::drawPrimitives(MTLPrimitiveType type, NSUInteger vertexStart,
                                             NSUInteger vertexCount) {
  auto b = buffer("drawPrimitives:vertexStart:vertexCount:");
  std::lock_guard lock(b->mutex_);
  if (!b->pipeline_)
    metalFault("drawPrimitives: no render pipeline state is set");
  // Point and line rasterization is not modelled.
  if (type != MTLPrimitiveTypeTriangle)
    metalFault("drawPrimitives: only MTLPrimitiveTypeTriangle is rasterized here");
  auto &pass = b->passes_.back();
  if (b->pipeline_->blendState().pixelFormat != pass.texture->pixelFormat())
    metalFault("drawPrimitives: the pipeline's pixel format differs from the attachment's");
  if (b->pipeline_->vertexFunction().info().bufferMask != 0)
    metalFault("drawPrimitives: the vertex function reads buffers, which nothing can bind");
  platform::metal::requireBound(b->pipeline_->fragmentFunction().info().bufferMask,
                                b->fragmentBuffers_, "drawPrimitives: the fragment function");
  pass.draws.push_back({b->pipeline_, b->fragmentBuffers_, b->scissor_, vertexStart, vertexCount});
  b->commands_.push_back({.kind = Kind::drawPrimitives,
                          .primitiveType = type,
                          .vertexStart = vertexStart,
                          .vertexCount = vertexCount});
}

void MTLRenderCommandEncoder::endEncoding() {
  auto b = buffer("endEncoding");
  ended_ = true;
  std::lock_guard lock(b->mutex_);
  b->encoding_ = false;
  b->commands_.push_back({.kind = Kind::endEncoding});
}

NS_IMPLEMENT_CLASS_NAMED(MTLRenderCommandEncoder, NSObject, "MTLStandInRenderCommandEncoder") {
  using namespace platform;
  metal::adoptProtocol(cls, "MTLRenderCommandEncoder");
  method<&MTLRenderCommandEncoder::setRenderPipelineState>(cls, "setRenderPipelineState:");
  method<&MTLRenderCommandEncoder::setFragmentBytes>(cls, "setFragmentBytes:length:atIndex:");
  method<&MTLRenderCommandEncoder::setFragmentBuffer>(cls, "setFragmentBuffer:offset:atIndex:");
  method<&MTLRenderCommandEncoder::setScissorRect>(cls, "setScissorRect:");
  method<&MTLRenderCommandEncoder::drawPrimitives>(cls, "drawPrimitives:vertexStart:vertexCount:");
  method<&MTLRenderCommandEncoder::endEncoding>(cls, "endEncoding");
}
