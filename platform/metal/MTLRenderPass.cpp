#include "metal/MTLRenderPass.h"

#include "objc/Methods.h"

void MTLRenderPassColorAttachmentDescriptor::copyState(
    const MTLRenderPassColorAttachmentDescriptor &other) {
  setTexture(other.texture());
  setLoadAction(other.loadAction());
  setStoreAction(other.storeAction());
  setClearColor(other.clearColor());
}

MTLRenderPassDescriptor::MTLRenderPassDescriptor()
    : colorAttachments_(alloc<MTLRenderPassColorAttachmentDescriptorArray>()) {}

std::shared_ptr<MTLRenderPassDescriptor> MTLRenderPassDescriptor::renderPassDescriptor() {
  return alloc<MTLRenderPassDescriptor>();
}

namespace {
id colorAttachments(id self, SEL) {
  const auto &attachments = platform::selfAs<MTLRenderPassDescriptor>(self)->colorAttachments();
  return platform::returnedObject(
      const_cast<MTLRenderPassColorAttachmentDescriptorArray *>(&attachments));
}
} // namespace

NS_IMPLEMENT_CLASS(MTLRenderPassAttachmentDescriptor, NSObject) {
  using Self = MTLRenderPassAttachmentDescriptor;
  using platform::method;
  method<&Self::texture>(cls, "texture");
  method<&Self::setTexture>(cls, "setTexture:");
  method<&Self::loadAction>(cls, "loadAction");
  method<&Self::setLoadAction>(cls, "setLoadAction:");
  method<&Self::storeAction>(cls, "storeAction");
  method<&Self::setStoreAction>(cls, "setStoreAction:");
}

NS_IMPLEMENT_CLASS(MTLRenderPassColorAttachmentDescriptor, MTLRenderPassAttachmentDescriptor) {
  using Self = MTLRenderPassColorAttachmentDescriptor;
  using platform::method;
  method<&Self::clearColor>(cls, "clearColor");
  method<&Self::setClearColor>(cls, "setClearColor:");
}

NS_IMPLEMENT_CLASS(MTLRenderPassColorAttachmentDescriptorArray, NSObject) {
  using Self = MTLRenderPassColorAttachmentDescriptorArray;
  using platform::method;
  method < &Self::operator[]>(cls, "objectAtIndexedSubscript:");
  method<&Self::setObject>(cls, "setObject:atIndexedSubscript:");
}

NS_IMPLEMENT_CLASS(MTLRenderPassDescriptor, NSObject) {
  using namespace platform;
  classMethod<&MTLRenderPassDescriptor::renderPassDescriptor>(cls, "renderPassDescriptor");
  rawMethod<&colorAttachments>(cls, "colorAttachments");
}
