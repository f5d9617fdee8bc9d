#include "metal/MTLRenderPipeline.h"

#include "metal/MetalProtocols.h"
#include "objc/Methods.h"

MTLRenderPipelineDescriptor::MTLRenderPipelineDescriptor()
    : colorAttachments_(alloc<MTLRenderPipelineColorAttachmentDescriptorArray>()) {}

namespace {
id colorAttachments(id self, SEL) {
  const auto &attachments = platform::selfAs<MTLRenderPipelineDescriptor>(self)->colorAttachments();
  return platform::returnedObject(
      const_cast<MTLRenderPipelineColorAttachmentDescriptorArray *>(&attachments));
}
} // namespace

NS_IMPLEMENT_CLASS(MTLRenderPipelineColorAttachmentDescriptor, NSObject) {
  using Self = MTLRenderPipelineColorAttachmentDescriptor;
  using platform::method;
  method<&Self::pixelFormat>(cls, "pixelFormat");
  method<&Self::setPixelFormat>(cls, "setPixelFormat:");
  method<&Self::isBlendingEnabled>(cls, "isBlendingEnabled");
  method<&Self::setBlendingEnabled>(cls, "setBlendingEnabled:");
  method<&Self::rgbBlendOperation>(cls, "rgbBlendOperation");
  method<&Self::setRgbBlendOperation>(cls, "setRgbBlendOperation:");
  method<&Self::alphaBlendOperation>(cls, "alphaBlendOperation");
  method<&Self::setAlphaBlendOperation>(cls, "setAlphaBlendOperation:");
  method<&Self::sourceRGBBlendFactor>(cls, "sourceRGBBlendFactor");
  method<&Self::setSourceRGBBlendFactor>(cls, "setSourceRGBBlendFactor:");
  method<&Self::destinationRGBBlendFactor>(cls, "destinationRGBBlendFactor");
  method<&Self::setDestinationRGBBlendFactor>(cls, "setDestinationRGBBlendFactor:");
  method<&Self::sourceAlphaBlendFactor>(cls, "sourceAlphaBlendFactor");
  method<&Self::setSourceAlphaBlendFactor>(cls, "setSourceAlphaBlendFactor:");
  method<&Self::destinationAlphaBlendFactor>(cls, "destinationAlphaBlendFactor");
  method<&Self::setDestinationAlphaBlendFactor>(cls, "setDestinationAlphaBlendFactor:");
}

NS_IMPLEMENT_CLASS(MTLRenderPipelineColorAttachmentDescriptorArray, NSObject) {
  using Self = MTLRenderPipelineColorAttachmentDescriptorArray;
  using platform::method;
  method < &Self::operator[]>(cls, "objectAtIndexedSubscript:");
  method<&Self::setObject>(cls, "setObject:atIndexedSubscript:");
}

NS_IMPLEMENT_CLASS(MTLRenderPipelineDescriptor, NSObject) {
  using Self = MTLRenderPipelineDescriptor;
  using namespace platform;
  method<&Self::vertexFunction>(cls, "vertexFunction");
  method<&Self::setVertexFunction>(cls, "setVertexFunction:");
  method<&Self::fragmentFunction>(cls, "fragmentFunction");
  method<&Self::setFragmentFunction>(cls, "setFragmentFunction:");
  rawMethod<&colorAttachments>(cls, "colorAttachments");
}

NS_IMPLEMENT_CLASS_NAMED(MTLRenderPipelineState, NSObject, "MTLStandInRenderPipelineState") {
  platform::metal::adoptProtocol(cls, "MTLRenderPipelineState");
}
