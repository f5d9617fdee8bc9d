#pragma once

#include "metal/MTLBuffer.h"
#include "metal/MTLRenderPipeline.h"
#include "metal/MTLTypes.h"
#include "objc/NSObject.h"

#include <memory>

class MTLCommandBuffer;

// Records into its command buffer; the work runs when the buffer is committed.
class MTLRenderCommandEncoder : public NSObject {
  NS_CLASS(MTLRenderCommandEncoder, NSObject)

public:
  explicit MTLRenderCommandEncoder(std::weak_ptr<MTLCommandBuffer> buffer)
      : buffer_(std::move(buffer)) {}

  void setRenderPipelineState(const std::shared_ptr<MTLRenderPipelineState> &pipeline);
  // Copies the bytes at once; the caller's memory may change afterwards.
  void setFragmentBytes(const void *bytes, NSUInteger length, NSUInteger index);
  // Draws that follow shade only the pixels inside rect; a pass starts with
  // the whole target.
  void setScissorRect(MTLScissorRect rect);
  // The draws that follow read the buffer's memory from offset on, as it is
  // when they run; nil unbinds the index.
  void setFragmentBuffer(const std::shared_ptr<MTLBuffer> &buffer, NSUInteger offset,
                         NSUInteger index);
  void drawPrimitives(MTLPrimitiveType type, NSUInteger vertexStart, NSUInteger vertexCount);
  void endEncoding();

private:
  std::shared_ptr<MTLCommandBuffer> buffer(const char *message) const;
  std::weak_ptr<MTLCommandBuffer> buffer_;
  bool ended_ = false;
};
