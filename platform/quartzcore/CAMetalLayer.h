#pragma once

#include "metal/MTLDevice.h"
#include "quartzcore/CALayer.h"
#include "quartzcore/CAMetalDrawable.h"
#include "quartzcore/CGColorSpace.h"

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
// The contents gravity as the stand-in's C++ side compares it.
extern const std::string kCAGravityResize;
} // namespace platform
extern "C" id const kCAGravityResize;

class CAMetalDisplayLink;
class CAMetalLayer;
class NSTimer;
namespace platform::testing {
struct PresentedPixels;
PresentedPixels lastPresentedPixels(const CAMetalLayer &layer);
int mainThreadDrawableWaits(const CAMetalLayer &layer);
double displayLinkFramesPerSecond(const CAMetalLayer &layer);
std::shared_ptr<NSTimer> lastDrawableTimer(const CAMetalLayer &layer);
} // namespace platform::testing
namespace platform {
struct DrawingContext;
void drawMetalLayer(const DrawingContext &context, const CAMetalLayer &layer);
} // namespace platform

class CAMetalLayer : public CALayer {
  NS_CLASS(CAMetalLayer, CALayer)

public:
  static std::shared_ptr<CAMetalLayer> layer();

  std::shared_ptr<MTLDevice> device() const { return device_; }
  void setDevice(const std::shared_ptr<MTLDevice> &device);
  MTLPixelFormat pixelFormat() const { return pixelFormat_; }
  void setPixelFormat(MTLPixelFormat format);
  bool framebufferOnly() const { return framebufferOnly_; }
  void setFramebufferOnly(bool framebufferOnly);
  bool isOpaque() const { return opaque_; }
  void setOpaque(bool opaque);
  const std::string &contentsGravity() const { return contentsGravity_; }
  void setContentsGravity(const std::string &gravity);
  // What the drawables' pixels mean: nil, the default, leaves them
  // uncorrected for the display they show on.
  std::shared_ptr<CGColorSpace> colorspace() const { return colorspace_; }
  void setColorspace(const std::shared_ptr<CGColorSpace> &colorspace);
  // Whether the layer's drawables are shown with the Core Animation
  // transaction they are presented in (present after waitUntilScheduled),
  // rather than whenever the GPU finishes them.
  bool presentsWithTransaction() const { return presentsWithTransaction_; }
  void setPresentsWithTransaction(bool with);
  // Until it is set, the bounds' size times the contents scale.
  CGSize drawableSize() const;
  void setDrawableSize(CGSize size);

  // How many drawables the pool lends at once: 3 until set; 2 or 3, others
  // are ignored as the platform ignores them.
  NSUInteger maximumDrawableCount() const;
  void setMaximumDrawableCount(NSUInteger count);

  // A drawable of the current size from the pool: nil when the size is zero
  // or beyond the largest texture or there is no device. While all are in
  // use it waits, up to a second of real time, for one to come
  // back, else gives nil. One is in use while anyone holds it, and a
  // presented one until another has replaced it on screen while the window
  // server composites the layer: those replaced while it does not (the
  // window covered, minimised or off screen) come back only once it does
  // again, as the platform hands back only what it has shown.
  std::shared_ptr<CAMetalDrawable> nextDrawable();
  // As nextDrawable, but nil at once while all are in use: how a display
  // link takes one for its update.
  std::shared_ptr<CAMetalDrawable> freeDrawable();

  // Puts the drawable's pixels on screen: called when a command buffer that
  // presents it completes, with the fragment bytes of the last draw into it.
  void present(const std::shared_ptr<CAMetalDrawable> &drawable,
               std::vector<std::vector<std::uint8_t>> fragmentBytes);
  // The display link made for the layer, for read-backs.
  void setDisplayLink(std::weak_ptr<CAMetalDisplayLink> link) { displayLink_ = std::move(link); }

  // A drawable of the pool generation given has gone: its texture is free.
  void takeBack(std::shared_ptr<MTLTexture> texture, std::uint64_t poolGeneration);

private:
  // Hands back what was held while the layer was not composited, once it is.
  void followCompositing();
  std::shared_ptr<CAMetalDrawable> drawable(bool wait);

  friend platform::testing::PresentedPixels
  platform::testing::lastPresentedPixels(const CAMetalLayer &);
  friend void platform::drawMetalLayer(const platform::DrawingContext &, const CAMetalLayer &);
  friend std::shared_ptr<NSTimer> platform::testing::lastDrawableTimer(const CAMetalLayer &);
  friend int platform::testing::mainThreadDrawableWaits(const CAMetalLayer &);
  friend double platform::testing::displayLinkFramesPerSecond(const CAMetalLayer &);

  std::shared_ptr<MTLDevice> device_;
  MTLPixelFormat pixelFormat_ = MTLPixelFormatBGRA8Unorm;
  bool framebufferOnly_ = true;
  bool presentsWithTransaction_ = false;
  bool opaque_ = false;
  std::string contentsGravity_ = "resize";
  std::shared_ptr<CGColorSpace> colorspace_;
  std::optional<CGSize> drawableSize_;

  int drawableCount_ = 3;

  mutable std::mutex mutex_;
  std::condition_variable drawableFreed_;
  // The pool's textures: of one size and format, a new generation for
  // another, and either free or lent to a drawable.
  std::uint64_t poolGeneration_ = 0;
  NSUInteger poolWidth_ = 0, poolHeight_ = 0;
  MTLPixelFormat poolFormat_ = MTLPixelFormatInvalid;
  std::vector<std::shared_ptr<MTLTexture>> freeTextures_;
  int lentTextures_ = 0;
  std::shared_ptr<CAMetalDrawable> onScreen_;
  // Read on the main thread as a drawable is asked for.
  bool composited_ = true;
  std::vector<std::shared_ptr<CAMetalDrawable>> heldBack_;
  std::vector<std::uint8_t> screenPixels_;
  NSUInteger screenWidth_ = 0, screenHeight_ = 0;
  int presentCount_ = 0;
  int mainThreadWaits_ = 0;
  std::vector<std::vector<std::uint8_t>> screenFragmentBytes_;
  // The timer during whose firing a drawable was last asked for.
  std::weak_ptr<NSTimer> drawableTimer_;
  std::weak_ptr<CAMetalDisplayLink> displayLink_;
};
