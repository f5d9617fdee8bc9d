#include "quartzcore/CAMetalDrawable.h"

#include "foundation/NSThread.h"
#include "metal/MetalProtocols.h"
#include "objc/Methods.h"
#include "quartzcore/CAMetalLayer.h"
#include "quartzcore/CATransaction.h"

CAMetalDrawable::~CAMetalDrawable() {
  if (auto layer = layer_.lock())
    layer->takeBack(std::move(texture_), poolGeneration_);
}

void CAMetalDrawable::present() {
  NS_REQUIRES_MAIN_THREAD("-[CAMetalDrawable present]");
  if (auto layer = layer_.lock())
    CATransaction::presentAtCommit(self<CAMetalDrawable>());
}

NS_IMPLEMENT_CLASS_NAMED(CAMetalDrawable, NSObject, "CAStandInMetalDrawable") {
  using namespace platform;
  metal::adoptProtocol(cls, "CAMetalDrawable");
  method<&CAMetalDrawable::texture>(cls, "texture");
  method<&CAMetalDrawable::layer>(cls, "layer");
  method<&CAMetalDrawable::present>(cls, "present");
}
