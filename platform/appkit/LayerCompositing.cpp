#include "appkit/LayerCompositing.h"

#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowOcclusion.h"
#include "quartzcore/CALayer.h"

namespace platform {

std::shared_ptr<NSWindow> windowOfLayer(const CALayer &layer) {
  std::shared_ptr<CALayer> top;
  for (auto above = layer.superlayer(); above; above = above->superlayer())
    top = above;
  const CALayer *root = top ? top.get() : &layer;
  auto view = objc_cast<NSView>(root->delegate());
  return view ? view->window() : nullptr;
}

bool isLayerComposited(const CALayer &layer) {
  auto window = windowOfLayer(layer);
  return !window || isWindowComposited(*window);
}

} // namespace platform
