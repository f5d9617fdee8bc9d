#include "metal/MTLRenderPipeline.h"

MTLRenderPipelineColorAttachmentDescriptorArray::MTLRenderPipelineColorAttachmentDescriptorArray() {
  for (auto &attachment : attachments_)
    attachment = alloc<MTLRenderPipelineColorAttachmentDescriptor>();
}

NS_IMPLEMENT_CLASS(MTLRenderPipelineColorAttachmentDescriptor, NSObject) {}
NS_IMPLEMENT_CLASS(MTLRenderPipelineDescriptor, NSObject) {}
NS_IMPLEMENT_CLASS(MTLRenderPipelineState, NSObject) {}
