#include "metal/MTLRenderPipeline.h"

MTLRenderPipelineColorAttachmentDescriptorArray::MTLRenderPipelineColorAttachmentDescriptorArray() {
  for (auto &attachment : attachments_)
    attachment = alloc<MTLRenderPipelineColorAttachmentDescriptor>();
}

NS_IMPLEMENT_CLASS(MTLRenderPipelineColorAttachmentDescriptor, NSObject, "setPixelFormat:",
                   "setBlendingEnabled:", "setRgbBlendOperation:", "setAlphaBlendOperation:",
                   "setSourceRGBBlendFactor:", "setDestinationRGBBlendFactor:",
                   "setSourceAlphaBlendFactor:", "setDestinationAlphaBlendFactor:");
NS_IMPLEMENT_CLASS(MTLRenderPipelineDescriptor, NSObject,
                   "setVertexFunction:", "setFragmentFunction:", "colorAttachments");
NS_IMPLEMENT_CLASS(MTLRenderPipelineState, NSObject);
