#include "quartzcore/CAMetalLayer.h"

#include "ProcessState.h"
#include "appkit/LayerCompositing.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSString.h"
#include "foundation/NSThread.h"
#include "objc/Methods.h"

#include <chrono>
#include <cmath>
#include <utility>

const std::string platform::kCAGravityResize = "resize";

id const kCAGravityResize = platform::constantString(platform::kCAGravityResize);

namespace {
std::chrono::duration<double> nextDrawableTimeout() {
  auto &metal = platform::state().metal;
  std::lock_guard lock(metal.mutex);
  return std::chrono::duration<double>(metal.nextDrawableTimeout);
}

void countMainThreadWait() {
  auto &metal = platform::state().metal;
  std::lock_guard lock(metal.mutex);
  ++metal.mainThreadDrawableWaits;
}

void countTimeout() {
  auto &metal = platform::state().metal;
  std::lock_guard lock(metal.mutex);
  ++metal.nextDrawableTimeouts;
}
} // namespace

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

void CAMetalLayer::setPresentsWithTransaction(bool with) {
  NS_REQUIRES_MAIN_THREAD("-[CAMetalLayer setPresentsWithTransaction:]");
  presentsWithTransaction_ = with;
}

void CAMetalLayer::setOpaque(bool opaque) {
  propertyWillChange("-[CALayer setOpaque:]");
  opaque_ = opaque;
}

void CAMetalLayer::setContentsGravity(const std::string &gravity) {
  propertyWillChange("-[CALayer setContentsGravity:]");
  contentsGravity_ = gravity;
}

void CAMetalLayer::setColorspace(const std::shared_ptr<CGColorSpace> &colorspace) {
  NS_REQUIRES_MAIN_THREAD("-[CAMetalLayer setColorspace:]");
  colorspace_ = colorspace;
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

void CAMetalLayer::followCompositing() {
  bool composited = platform::isLayerComposited(*this);
  // Given back once the lock is released: each takes the lock to return.
  std::vector<std::shared_ptr<CAMetalDrawable>> shown;
  std::lock_guard lock(mutex_);
  composited_ = composited;
  if (composited)
    shown.swap(heldBack_);
}

NSUInteger CAMetalLayer::maximumDrawableCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<NSUInteger>(drawableCount_);
}

void CAMetalLayer::setMaximumDrawableCount(NSUInteger count) {
  if (count < 2 || count > 3)
    return;
  std::lock_guard lock(mutex_);
  drawableCount_ = static_cast<int>(count);
}

std::shared_ptr<CAMetalDrawable> CAMetalLayer::nextDrawable() { return drawable(true); }

std::shared_ptr<CAMetalDrawable> CAMetalLayer::freeDrawable() { return drawable(false); }

std::shared_ptr<CAMetalDrawable> CAMetalLayer::drawable(bool wait) {
  if (NSThread::isMainThread()) {
    if (auto timer = platform::timerFiringNow())
      drawableTimer_ = timer;
    followCompositing();
  }
  CGSize size = drawableSize();
  // No texture can be made of a size beyond the platform's limit.
  constexpr double kMaxSide = platform::metal::kMaxTextureSide;
  if (!device_ || !(size.width >= 1 && size.width < kMaxSide + 0.5) ||
      !(size.height >= 1 && size.height < kMaxSide + 0.5))
    return nullptr;
  auto width = static_cast<NSUInteger>(std::lround(size.width));
  auto height = static_cast<NSUInteger>(std::lround(size.height));
  auto timeout = nextDrawableTimeout();
  std::unique_lock lock(mutex_);
  // Drawables of another size still out no longer count; their textures are
  // dropped as they come back.
  if (width != poolWidth_ || height != poolHeight_ || pixelFormat_ != poolFormat_) {
    ++poolGeneration_;
    poolWidth_ = width;
    poolHeight_ = height;
    poolFormat_ = pixelFormat_;
    freeTextures_.clear();
    lentTextures_ = 0;
  }
  if (lentTextures_ >= drawableCount_ && !wait)
    return nullptr;
  // Whether or not one comes back in time, the main thread stood still.
  if (lentTextures_ >= drawableCount_ && NSThread::isMainThread()) {
    ++mainThreadWaits_;
    countMainThreadWait();
  }
  // A wait for the GPU's thread or whoever holds one, so in real time.
  if (!drawableFreed_.wait_for(lock, timeout, [&] { return lentTextures_ < drawableCount_; })) {
    countTimeout();
    return nullptr;
  }
  std::shared_ptr<MTLTexture> texture;
  if (freeTextures_.empty()) {
    texture = alloc<MTLTexture>(poolWidth_, poolHeight_, poolFormat_);
  } else {
    texture = std::move(freeTextures_.back());
    freeTextures_.pop_back();
  }
  ++lentTextures_;
  return alloc<CAMetalDrawable>(std::move(texture), weakSelf<CAMetalLayer>(), poolGeneration_);
}

void CAMetalLayer::takeBack(std::shared_ptr<MTLTexture> texture, std::uint64_t poolGeneration) {
  {
    std::lock_guard lock(mutex_);
    if (poolGeneration != poolGeneration_)
      return;
    freeTextures_.push_back(std::move(texture));
    --lentTextures_;
  }
  drawableFreed_.notify_all();
}

void CAMetalLayer::present(const std::shared_ptr<CAMetalDrawable> &drawable,
                           std::vector<std::vector<std::uint8_t>> fragmentBytes) {
  // The drawable it replaces may go with it, giving its texture back, once
  // the lock is released.
  std::shared_ptr<CAMetalDrawable> replaced;
  std::lock_guard lock(mutex_);
  screenFragmentBytes_ = std::move(fragmentBytes);
  auto &texture = *drawable->texture();
  // A presented drawable's contents are undefined until it is drawn again,
  // so its bytes go on screen without a copy and the screen's last ones
  // take their place.
  screenPixels_.resize(texture.bytes().size());
  screenPixels_.swap(texture.bytes());
  screenWidth_ = texture.width();
  screenHeight_ = texture.height();
  replaced = std::exchange(onScreen_, drawable);
  if (!composited_ && replaced)
    heldBack_.push_back(std::move(replaced));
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
  method<&CAMetalLayer::colorspace>(cls, "colorspace");
  method<&CAMetalLayer::setColorspace>(cls, "setColorspace:");
  method<&CAMetalLayer::drawableSize>(cls, "drawableSize");
  method<&CAMetalLayer::setDrawableSize>(cls, "setDrawableSize:");
  method<&CAMetalLayer::nextDrawable>(cls, "nextDrawable");
  method<&CAMetalLayer::maximumDrawableCount>(cls, "maximumDrawableCount");
  method<&CAMetalLayer::presentsWithTransaction>(cls, "presentsWithTransaction");
  method<&CAMetalLayer::setPresentsWithTransaction>(cls, "setPresentsWithTransaction:");
  method<&CAMetalLayer::setMaximumDrawableCount>(cls, "setMaximumDrawableCount:");
}
