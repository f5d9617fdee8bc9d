#pragma once

#include "metal/MTLTypes.h"
#include "objc/NSObject.h"

#include <cstdint>
#include <vector>

namespace platform::metal {
// The largest side of a 2D texture on the platform's GPUs, in pixels.
inline constexpr NSUInteger kMaxTextureSide = 16384;
} // namespace platform::metal

// A render target: BGRA8Unorm pixels, rows top to bottom.
class MTLTexture : public NSObject {
  NS_CLASS(MTLTexture, NSObject)

public:
  // Aborts for a side beyond the platform's limit, which callers check: the
  // byte count of any texture there is cannot overflow.
  MTLTexture(NSUInteger width, NSUInteger height, MTLPixelFormat format);

  NSUInteger width() const { return width_; }
  NSUInteger height() const { return height_; }
  MTLPixelFormat pixelFormat() const { return format_; }

  std::vector<std::uint8_t> &bytes() { return bytes_; }
  const std::vector<std::uint8_t> &bytes() const { return bytes_; }
  // The bytes each fragment buffer index held in the last draw into the
  // texture, for read-backs of what a drawable shows.
  std::vector<std::vector<std::uint8_t>> &lastFragmentBytes() { return lastFragmentBytes_; }

private:
  NSUInteger width_, height_;
  MTLPixelFormat format_;
  std::vector<std::uint8_t> bytes_;
  std::vector<std::vector<std::uint8_t>> lastFragmentBytes_;
};
