#pragma once

#include "metal/AttachmentArray.h"
#include "metal/MTLFunction.h"
#include "metal/MTLTypes.h"
#include "objc/NSObject.h"

#include <memory>

// Blending of one colour attachment, with the platform's defaults.
struct MTLBlendState {
  MTLPixelFormat pixelFormat = MTLPixelFormatInvalid;
  bool blendingEnabled = false;
  MTLBlendOperation rgbBlendOperation = MTLBlendOperationAdd;
  MTLBlendOperation alphaBlendOperation = MTLBlendOperationAdd;
  MTLBlendFactor sourceRGBBlendFactor = MTLBlendFactorOne;
  MTLBlendFactor destinationRGBBlendFactor = MTLBlendFactorZero;
  MTLBlendFactor sourceAlphaBlendFactor = MTLBlendFactorOne;
  MTLBlendFactor destinationAlphaBlendFactor = MTLBlendFactorZero;
};

class MTLRenderPipelineColorAttachmentDescriptor : public NSObject {
  NS_CLASS(MTLRenderPipelineColorAttachmentDescriptor, NSObject)

public:
  MTLPixelFormat pixelFormat() const { return state_.pixelFormat; }
  void setPixelFormat(MTLPixelFormat format) { state_.pixelFormat = format; }
  bool isBlendingEnabled() const { return state_.blendingEnabled; }
  void setBlendingEnabled(bool enabled) { state_.blendingEnabled = enabled; }
  MTLBlendOperation rgbBlendOperation() const { return state_.rgbBlendOperation; }
  void setRgbBlendOperation(MTLBlendOperation op) { state_.rgbBlendOperation = op; }
  MTLBlendOperation alphaBlendOperation() const { return state_.alphaBlendOperation; }
  void setAlphaBlendOperation(MTLBlendOperation op) { state_.alphaBlendOperation = op; }
  MTLBlendFactor sourceRGBBlendFactor() const { return state_.sourceRGBBlendFactor; }
  void setSourceRGBBlendFactor(MTLBlendFactor f) { state_.sourceRGBBlendFactor = f; }
  MTLBlendFactor destinationRGBBlendFactor() const { return state_.destinationRGBBlendFactor; }
  void setDestinationRGBBlendFactor(MTLBlendFactor f) { state_.destinationRGBBlendFactor = f; }
  MTLBlendFactor sourceAlphaBlendFactor() const { return state_.sourceAlphaBlendFactor; }
  void setSourceAlphaBlendFactor(MTLBlendFactor f) { state_.sourceAlphaBlendFactor = f; }
  MTLBlendFactor destinationAlphaBlendFactor() const { return state_.destinationAlphaBlendFactor; }
  void setDestinationAlphaBlendFactor(MTLBlendFactor f) { state_.destinationAlphaBlendFactor = f; }

  const MTLBlendState &blendState() const { return state_; }
  void copyState(const MTLRenderPipelineColorAttachmentDescriptor &other) { state_ = other.state_; }

private:
  MTLBlendState state_;
};

// The eight colour attachments a pipeline may describe.
class MTLRenderPipelineColorAttachmentDescriptorArray : public NSObject {
  NS_CLASS(MTLRenderPipelineColorAttachmentDescriptorArray, NSObject)

public:
  static constexpr NSUInteger count = 8;
  const std::shared_ptr<MTLRenderPipelineColorAttachmentDescriptor> &
  operator[](NSUInteger index) const {
    return attachments_[index];
  }
  void setObject(const std::shared_ptr<MTLRenderPipelineColorAttachmentDescriptor> &attachment,
                 NSUInteger index) {
    attachments_.set(attachment, index);
  }

private:
  platform::metal::AttachmentArray<MTLRenderPipelineColorAttachmentDescriptor> attachments_;
};

class MTLRenderPipelineDescriptor : public NSObject {
  NS_CLASS(MTLRenderPipelineDescriptor, NSObject)

public:
  MTLRenderPipelineDescriptor();
  const std::shared_ptr<MTLFunction> &vertexFunction() const { return vertex_; }
  void setVertexFunction(std::shared_ptr<MTLFunction> f) { vertex_ = std::move(f); }
  const std::shared_ptr<MTLFunction> &fragmentFunction() const { return fragment_; }
  void setFragmentFunction(std::shared_ptr<MTLFunction> f) { fragment_ = std::move(f); }
  const MTLRenderPipelineColorAttachmentDescriptorArray &colorAttachments() const {
    return *colorAttachments_;
  }

private:
  std::shared_ptr<MTLFunction> vertex_, fragment_;
  std::shared_ptr<MTLRenderPipelineColorAttachmentDescriptorArray> colorAttachments_;
};

class MTLRenderPipelineState : public NSObject {
  NS_CLASS(MTLRenderPipelineState, NSObject)

public:
  MTLRenderPipelineState(std::shared_ptr<MTLFunction> vertex, std::shared_ptr<MTLFunction> fragment,
                         const MTLBlendState &blend, const void *device)
      : vertex_(std::move(vertex)), fragment_(std::move(fragment)), blend_(blend), device_(device) {
  }

  const MTLFunction &vertexFunction() const { return *vertex_; }
  const MTLFunction &fragmentFunction() const { return *fragment_; }
  const MTLBlendState &blendState() const { return blend_; }
  // The device that made it, for identity only.
  const void *device() const { return device_; }

private:
  std::shared_ptr<MTLFunction> vertex_, fragment_;
  MTLBlendState blend_;
  const void *device_;
};
