#include "appkit/LayerCompositing.h"

#include "appkit/NSView.h"
#include "appkit/NSWindow.h"
#include "quartzcore/CALayer.h"

namespace platform {

bool isLayerComposited(const CALayer &layer) {
  std::shared_ptr<CALayer> top;
  for (auto above = layer.superlayer(); above; above = above->superlayer())
    top = above;
  const CALayer *root = top ? top.get() : &layer;
  auto view = objc_cast<NSView>(root->delegate());
  auto window = view ? view->window() : nullptr;
  if (!window)
    return true;
  return window->isVisible() && (window->occlusionState() & NSWindowOcclusionStateVisible);
}

} // namespace platform
