#include "quartzcore/CAMetalDrawable.h"

#include "metal/MetalProtocols.h"
#include "objc/Methods.h"
#include "quartzcore/CAMetalLayer.h"

NS_IMPLEMENT_CLASS_NAMED(CAMetalDrawable, NSObject, "CAStandInMetalDrawable") {
  using namespace platform;
  metal::adoptProtocol(cls, "CAMetalDrawable");
  method<&CAMetalDrawable::texture>(cls, "texture");
  method<&CAMetalDrawable::layer>(cls, "layer");
}
