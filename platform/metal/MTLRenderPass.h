#pragma once

#include "metal/MTLTexture.h"
#include "metal/MTLTypes.h"
#include "objc/NSObject.h"

#include <array>
#include <memory>

class MTLRenderPassColorAttachmentDescriptor : public NSObject {
  NS_CLASS(MTLRenderPassColorAttachmentDescriptor, NSObject)

public:
  const std::shared_ptr<MTLTexture> &texture() const { return texture_; }
  void setTexture(std::shared_ptr<MTLTexture> texture) { texture_ = std::move(texture); }
  MTLLoadAction loadAction() const { return loadAction_; }
  void setLoadAction(MTLLoadAction action) { loadAction_ = action; }
  MTLStoreAction storeAction() const { return storeAction_; }
  void setStoreAction(MTLStoreAction action) { storeAction_ = action; }
  MTLClearColor clearColor() const { return clearColor_; }
  void setClearColor(MTLClearColor color) { clearColor_ = color; }

private:
  std::shared_ptr<MTLTexture> texture_;
  MTLLoadAction loadAction_ = MTLLoadActionDontCare;
  MTLStoreAction storeAction_ = MTLStoreActionDontCare;
  MTLClearColor clearColor_ = MTLClearColorMake(0, 0, 0, 1);
};

class MTLRenderPassColorAttachmentDescriptorArray {
public:
  MTLRenderPassColorAttachmentDescriptorArray();
  const std::shared_ptr<MTLRenderPassColorAttachmentDescriptor> &
  operator[](NSUInteger index) const {
    return attachments_.at(index);
  }
  static constexpr NSUInteger count = 8;

private:
  std::array<std::shared_ptr<MTLRenderPassColorAttachmentDescriptor>, count> attachments_;
};

class MTLRenderPassDescriptor : public NSObject {
  NS_CLASS(MTLRenderPassDescriptor, NSObject)

public:
  static std::shared_ptr<MTLRenderPassDescriptor> renderPassDescriptor();
  const MTLRenderPassColorAttachmentDescriptorArray &colorAttachments() const {
    return colorAttachments_;
  }

private:
  MTLRenderPassColorAttachmentDescriptorArray colorAttachments_;
};
