#pragma once

#include "metal/AttachmentArray.h"
#include "metal/MTLTexture.h"
#include "metal/MTLTypes.h"
#include "objc/NSObject.h"

#include <memory>

class MTLRenderPassAttachmentDescriptor : public NSObject {
  NS_CLASS(MTLRenderPassAttachmentDescriptor, NSObject)

public:
  const std::shared_ptr<MTLTexture> &texture() const { return texture_; }
  void setTexture(std::shared_ptr<MTLTexture> texture) { texture_ = std::move(texture); }
  MTLLoadAction loadAction() const { return loadAction_; }
  void setLoadAction(MTLLoadAction action) { loadAction_ = action; }
  MTLStoreAction storeAction() const { return storeAction_; }
  void setStoreAction(MTLStoreAction action) { storeAction_ = action; }

private:
  std::shared_ptr<MTLTexture> texture_;
  MTLLoadAction loadAction_ = MTLLoadActionDontCare;
  MTLStoreAction storeAction_ = MTLStoreActionDontCare;
};

class MTLRenderPassColorAttachmentDescriptor : public MTLRenderPassAttachmentDescriptor {
  NS_CLASS(MTLRenderPassColorAttachmentDescriptor, MTLRenderPassAttachmentDescriptor)

public:
  MTLClearColor clearColor() const { return clearColor_; }
  void setClearColor(MTLClearColor color) { clearColor_ = color; }

  void copyState(const MTLRenderPassColorAttachmentDescriptor &other);

private:
  MTLClearColor clearColor_ = MTLClearColorMake(0, 0, 0, 1);
};

class MTLRenderPassColorAttachmentDescriptorArray : public NSObject {
  NS_CLASS(MTLRenderPassColorAttachmentDescriptorArray, NSObject)

public:
  static constexpr NSUInteger count = 8;
  const std::shared_ptr<MTLRenderPassColorAttachmentDescriptor> &
  operator[](NSUInteger index) const {
    return attachments_[index];
  }
  void setObject(const std::shared_ptr<MTLRenderPassColorAttachmentDescriptor> &attachment,
                 NSUInteger index) {
    attachments_.set(attachment, index);
  }

private:
  platform::metal::AttachmentArray<MTLRenderPassColorAttachmentDescriptor> attachments_;
};

class MTLRenderPassDescriptor : public NSObject {
  NS_CLASS(MTLRenderPassDescriptor, NSObject)

public:
  MTLRenderPassDescriptor();
  static std::shared_ptr<MTLRenderPassDescriptor> renderPassDescriptor();
  const MTLRenderPassColorAttachmentDescriptorArray &colorAttachments() const {
    return *colorAttachments_;
  }

private:
  std::shared_ptr<MTLRenderPassColorAttachmentDescriptorArray> colorAttachments_;
};
