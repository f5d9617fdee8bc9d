#pragma once

// The library's glow renderer driven as the glow view drives it: by
// messages to its class in the runtime. The library must be loaded.

#include "glow/QuorGlowOptions.h"
#include "objc/Methods.h"
#include "quartzcore/CAMetalLayer.h"

#include <memory>

// A subclass of the library's renderer whose +shader is the shipped text
// with its early test never true: every pixel takes the full path. Made on
// first use; its name.
const char *glowRendererWithoutEarlyOut();

class GlowRendererMessages {
public:
  // An instance of the named class (the library's renderer, or a subclass a
  // test made), made with alloc and init.
  explicit GlowRendererMessages(const char *className = "QuorGlowRenderer");
  ~GlowRendererMessages();
  GlowRendererMessages(const GlowRendererMessages &) = delete;
  GlowRendererMessages &operator=(const GlowRendererMessages &) = delete;

  NSObjectRef device() const;
  // The renderer itself, for messages of a test's own.
  id object() const { return renderer_; }
  // Whether a frame was committed into the layer's next drawable, once the
  // pipeline is built (the main queue runs until it is); completion is a
  // block or null.
  bool renderLayer(const std::shared_ptr<CAMetalLayer> &layer, QuorGlowGeometry geometry,
                   QuorGlowOptions options, double time, void *completion = nullptr);

private:
  void waitForPipeline();

  id renderer_;
};
