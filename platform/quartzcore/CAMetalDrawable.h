#pragma once

#include "metal/MTLTexture.h"
#include "objc/NSObject.h"

#include <cstdint>
#include <memory>

class CAMetalLayer;

// A texture of its layer's pool, lent for as long as the drawable lives:
// the layer takes it back when the last holder lets go.
class CAMetalDrawable : public NSObject {
  NS_CLASS(CAMetalDrawable, NSObject)

public:
  CAMetalDrawable(std::shared_ptr<MTLTexture> texture, std::weak_ptr<CAMetalLayer> layer,
                  std::uint64_t poolGeneration)
      : texture_(std::move(texture)), layer_(std::move(layer)), poolGeneration_(poolGeneration) {}
  ~CAMetalDrawable() override;

  const std::shared_ptr<MTLTexture> &texture() const { return texture_; }
  std::shared_ptr<CAMetalLayer> layer() const { return layer_.lock(); }
  // Shows the drawable as drawn by the work committed so far, with the Core
  // Animation transaction open (at its commit), else at once. Main thread.
  void present();

private:
  std::shared_ptr<MTLTexture> texture_;
  std::weak_ptr<CAMetalLayer> layer_;
  std::uint64_t poolGeneration_;
};
