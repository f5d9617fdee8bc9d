#pragma once

#include "glow/QuorGlowOptions.h"
#include "metal/MTLDevice.h"
#include "objc/NSObject.h"
#include "quartzcore/CAMetalLayer.h"

#include <memory>
#include <string>

// Owns the glow's device, queue and pipeline, built once by init; draws one
// frame into a Metal layer on request. Inert (draws nothing) when any of
// them could not be made.
class QuorGlowRenderer : public NSObject {
  NS_CLASS(QuorGlowRenderer, NSObject)

public:
  virtual std::shared_ptr<QuorGlowRenderer> init();
  // The shader source of this class: the text of glow.metal.
  static std::string shader();

  std::shared_ptr<MTLDevice> device() const { return _device; }
  void renderLayer(const std::shared_ptr<CAMetalLayer> &layer, QuorGlowGeometry geometry,
                   QuorGlowOptions options, double time);

protected:
  // The class's shader source, asked of the instance's class: a derived
  // class returns its own.
  virtual std::string shaderOfClass() const { return shader(); }

private:
  std::shared_ptr<MTLCommandQueue> _queue;
  std::shared_ptr<MTLRenderPipelineState> _pipeline;
  std::shared_ptr<MTLDevice> _device;
};
