#include "quartzcore/CAMetalLayer.h"

#include "foundation/NSString.h"
#include "foundation/NSThread.h"
#include "objc/Methods.h"

#include <cmath>

const std::string platform::kCAGravityResize = "resize";

id const kCAGravityResize = platform::constantString(platform::kCAGravityResize);

std::shared_ptr<CAMetalLayer> CAMetalLayer::layer() { return alloc<CAMetalLayer>(); }

void CAMetalLayer::setDevice(const std::shared_ptr<MTLDevice> &device) {
  NS_REQUIRES_MAIN_THREAD("-[CAMetalLayer setDevice:]");
  device_ = device;
}

void CAMetalLayer::setPixelFormat(MTLPixelFormat format) {
  NS_REQUIRES_MAIN_THREAD("-[CAMetalLayer setPixelFormat:]");
  pixelFormat_ = format;
}

void CAMetalLayer::setFramebufferOnly(bool framebufferOnly) {
  NS_REQUIRES_MAIN_THREAD("-[CAMetalLayer setFramebufferOnly:]");
  framebufferOnly_ = framebufferOnly;
}

void CAMetalLayer::setOpaque(bool opaque) {
  propertyWillChange("-[CALayer setOpaque:]");
  opaque_ = opaque;
}

void CAMetalLayer::setContentsGravity(const std::string &gravity) {
  propertyWillChange("-[CALayer setContentsGravity:]");
  contentsGravity_ = gravity;
}

CGSize CAMetalLayer::drawableSize() const {
  if (drawableSize_)
    return *drawableSize_;
  return {bounds().size.width * contentsScale(), bounds().size.height * contentsScale()};
}

void CAMetalLayer::setDrawableSize(CGSize size) {
  NS_REQUIRES_MAIN_THREAD("-[CAMetalLayer setDrawableSize:]");
  drawableSize_ = size;
}

std::shared_ptr<CAMetalDrawable> CAMetalLayer::nextDrawable() {
  CGSize size = drawableSize();
  if (!device_ || !(size.width >= 1) || !(size.height >= 1))
    return nullptr;
  auto width = static_cast<NSUInteger>(std::lround(size.width));
  auto height = static_cast<NSUInteger>(std::lround(size.height));
  std::lock_guard lock(mutex_);
  if (!pool_.empty()) {
    const auto &texture = *pool_.front()->texture();
    if (texture.width() != width || texture.height() != height ||
        texture.pixelFormat() != pixelFormat_)
      pool_.clear();
  }
  // Free when nothing but the pool holds it.
  for (auto &drawable : pool_)
    if (drawable.use_count() == 1)
      return drawable;
  if (pool_.size() == 3)
    return nullptr;
  pool_.push_back(alloc<CAMetalDrawable>(alloc<MTLTexture>(width, height, pixelFormat_),
                                         weakSelf<CAMetalLayer>()));
  return pool_.back();
}

void CAMetalLayer::present(const std::shared_ptr<CAMetalDrawable> &drawable) {
  std::lock_guard lock(mutex_);
  const auto &texture = *drawable->texture();
  screenPixels_ = texture.bytes();
  screenWidth_ = texture.width();
  screenHeight_ = texture.height();
  onScreen_ = drawable;
  ++presentCount_;
}

NS_IMPLEMENT_CLASS(CAMetalLayer, CALayer) {
  using namespace platform;
  method<&CAMetalLayer::device>(cls, "device");
  method<&CAMetalLayer::setDevice>(cls, "setDevice:");
  method<&CAMetalLayer::pixelFormat>(cls, "pixelFormat");
  method<&CAMetalLayer::setPixelFormat>(cls, "setPixelFormat:");
  method<&CAMetalLayer::framebufferOnly>(cls, "framebufferOnly");
  method<&CAMetalLayer::setFramebufferOnly>(cls, "setFramebufferOnly:");
  method<&CAMetalLayer::isOpaque>(cls, "isOpaque");
  method<&CAMetalLayer::setOpaque>(cls, "setOpaque:");
  method<&CAMetalLayer::contentsGravity>(cls, "contentsGravity");
  method<&CAMetalLayer::setContentsGravity>(cls, "setContentsGravity:");
  method<&CAMetalLayer::drawableSize>(cls, "drawableSize");
  method<&CAMetalLayer::setDrawableSize>(cls, "setDrawableSize:");
  method<&CAMetalLayer::nextDrawable>(cls, "nextDrawable");
}
