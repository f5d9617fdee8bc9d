#pragma once

#include "metal/MTLTexture.h"
#include "objc/NSObject.h"

#include <memory>

class CAMetalLayer;

class CAMetalDrawable : public NSObject {
  NS_CLASS(CAMetalDrawable, NSObject)

public:
  CAMetalDrawable(std::shared_ptr<MTLTexture> texture, std::weak_ptr<CAMetalLayer> layer)
      : texture_(std::move(texture)), layer_(std::move(layer)) {}

  const std::shared_ptr<MTLTexture> &texture() const { return texture_; }
  std::shared_ptr<CAMetalLayer> layer() const { return layer_.lock(); }

private:
  std::shared_ptr<MTLTexture> texture_;
  std::weak_ptr<CAMetalLayer> layer_;
};
