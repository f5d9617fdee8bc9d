#include "GlowRendererMessages.h"

GlowRendererMessages::GlowRendererMessages(const char *className) {
  platform::AutoreleaseScope pool;
  id cls = reinterpret_cast<id>(objc_getClass(className));
  renderer_ = platform::sendMessage<id>(platform::sendMessage<id>(cls, "alloc"), "init");
}

GlowRendererMessages::~GlowRendererMessages() { platform::sendMessage(renderer_, "release"); }

NSObjectRef GlowRendererMessages::device() const {
  platform::AutoreleaseScope pool;
  return NSObject::fromObject(platform::sendMessage<id>(renderer_, "device"));
}

void GlowRendererMessages::renderLayer(const std::shared_ptr<CAMetalLayer> &layer,
                                       QuorGlowGeometry geometry, QuorGlowOptions options,
                                       double time) {
  platform::AutoreleaseScope pool;
  platform::sendMessage(renderer_,
                        "renderLayer:geometry:options:time:", layer ? layer->objcObject() : nullptr,
                        geometry, options, time);
}
