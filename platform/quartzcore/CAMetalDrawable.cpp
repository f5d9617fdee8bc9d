#include "quartzcore/CAMetalDrawable.h"

#include "metal/MetalProtocols.h"
#include "objc/Methods.h"
#include "quartzcore/CAMetalLayer.h"

CAMetalDrawable::~CAMetalDrawable() {
  if (auto layer = layer_.lock())
    layer->takeBack(std::move(texture_), poolGeneration_);
}

NS_IMPLEMENT_CLASS_NAMED(CAMetalDrawable, NSObject, "CAStandInMetalDrawable") {
  using namespace platform;
  metal::adoptProtocol(cls, "CAMetalDrawable");
  method<&CAMetalDrawable::texture>(cls, "texture");
  method<&CAMetalDrawable::layer>(cls, "layer");
}
