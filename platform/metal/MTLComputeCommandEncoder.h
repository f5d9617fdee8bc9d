#pragma once

#include "metal/BufferBinding.h"
#include "metal/MTLComputePipeline.h"
#include "metal/MTLTypes.h"
#include "objc/NSObject.h"

#include <memory>

class MTLCommandBuffer;

// Records dispatches into its command buffer; they run when the buffer is
// committed, in order, each one's writes seen by what follows it.
class MTLComputeCommandEncoder : public NSObject {
  NS_CLASS(MTLComputeCommandEncoder, NSObject)

public:
  explicit MTLComputeCommandEncoder(std::weak_ptr<MTLCommandBuffer> buffer)
      : buffer_(std::move(buffer)) {}

  void setComputePipelineState(const std::shared_ptr<MTLComputePipelineState> &pipeline);
  // Copies the bytes at once; the caller's memory may change afterwards.
  void setBytes(const void *bytes, NSUInteger length, NSUInteger index);
  void setBuffer(const std::shared_ptr<MTLBuffer> &buffer, NSUInteger offset, NSUInteger index);
  // Only one-dimensional grids are run here.
  void dispatchThreads(MTLSize threads, MTLSize threadsPerThreadgroup);
  void endEncoding();

private:
  std::shared_ptr<MTLCommandBuffer> commandBuffer(const char *message) const;
  std::weak_ptr<MTLCommandBuffer> buffer_;
  bool ended_ = false;
};
