#include "metal/MTLRenderPass.h"

MTLRenderPassColorAttachmentDescriptorArray::MTLRenderPassColorAttachmentDescriptorArray() {
  for (auto &attachment : attachments_)
    attachment = alloc<MTLRenderPassColorAttachmentDescriptor>();
}

std::shared_ptr<MTLRenderPassDescriptor> MTLRenderPassDescriptor::renderPassDescriptor() {
  return alloc<MTLRenderPassDescriptor>();
}

NS_IMPLEMENT_CLASS(MTLRenderPassColorAttachmentDescriptor, NSObject) {}
NS_IMPLEMENT_CLASS(MTLRenderPassDescriptor, NSObject) {}
