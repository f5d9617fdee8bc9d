#pragma once

#include "metal/MTLTypes.h"
#include "objc/NSObject.h"

#include <cstdint>
#include <vector>

// A render target: BGRA8Unorm pixels, rows top to bottom.
class MTLTexture : public NSObject {
  NS_CLASS(MTLTexture, NSObject)

public:
  MTLTexture(NSUInteger width, NSUInteger height, MTLPixelFormat format)
      : width_(width), height_(height), format_(format), bytes_(width * height * 4) {}

  NSUInteger width() const { return width_; }
  NSUInteger height() const { return height_; }
  MTLPixelFormat pixelFormat() const { return format_; }

  std::vector<std::uint8_t> &bytes() { return bytes_; }
  const std::vector<std::uint8_t> &bytes() const { return bytes_; }

private:
  NSUInteger width_, height_;
  MTLPixelFormat format_;
  std::vector<std::uint8_t> bytes_;
};
