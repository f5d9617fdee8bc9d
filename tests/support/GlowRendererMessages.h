#pragma once

// The library's glow renderer driven as the glow view drives it: by
// messages to its class in the runtime. The library must be loaded.

#include "glow/QuorGlowOptions.h"
#include "objc/Methods.h"
#include "quartzcore/CAMetalLayer.h"

#include <memory>

class GlowRendererMessages {
public:
  // An instance of the named class (the library's renderer, or a subclass a
  // test made), made with alloc and init.
  explicit GlowRendererMessages(const char *className = "QuorGlowRenderer");
  ~GlowRendererMessages();
  GlowRendererMessages(const GlowRendererMessages &) = delete;
  GlowRendererMessages &operator=(const GlowRendererMessages &) = delete;

  NSObjectRef device() const;
  void renderLayer(const std::shared_ptr<CAMetalLayer> &layer, QuorGlowGeometry geometry,
                   QuorGlowOptions options, double time);

private:
  id renderer_;
};
