#pragma once

#include "metal/MTLDevice.h"
#include "quartzcore/CALayer.h"
#include "quartzcore/CAMetalDrawable.h"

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

class CAMetalLayer;
namespace platform::testing {
struct PresentedPixels;
PresentedPixels lastPresentedPixels(const CAMetalLayer &layer);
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
  // Until it is set, the bounds' size times the contents scale.
  CGSize drawableSize() const;
  void setDrawableSize(CGSize size);

  // A free drawable of the current size from a pool of three: nil when the
  // size is zero, there is no device, or all three are in use (the platform
  // waits up to a second for one to come back; nothing here would free one
  // meanwhile). The drawable on screen stays in use until another replaces it.
  std::shared_ptr<CAMetalDrawable> nextDrawable();

  // Puts the drawable's pixels on screen: called when a command buffer that
  // presents it completes.
  void present(const std::shared_ptr<CAMetalDrawable> &drawable);

private:
  friend platform::testing::PresentedPixels
  platform::testing::lastPresentedPixels(const CAMetalLayer &);
  friend void platform::drawMetalLayer(const platform::DrawingContext &, const CAMetalLayer &);

  std::shared_ptr<MTLDevice> device_;
  MTLPixelFormat pixelFormat_ = MTLPixelFormatBGRA8Unorm;
  bool framebufferOnly_ = true;
  bool opaque_ = false;
  std::string contentsGravity_ = "resize";
  std::optional<CGSize> drawableSize_;

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<CAMetalDrawable>> pool_;
  std::shared_ptr<CAMetalDrawable> onScreen_;
  std::vector<std::uint8_t> screenPixels_;
  NSUInteger screenWidth_ = 0, screenHeight_ = 0;
  int presentCount_ = 0;
};
