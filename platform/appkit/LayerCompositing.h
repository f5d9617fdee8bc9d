#pragma once

#include <memory>

class CALayer;
class NSWindow;

namespace platform {

// The window whose view the layer's tree backs, or nil.
std::shared_ptr<NSWindow> windowOfLayer(const CALayer &layer);

// Whether the window server composites the layer's tree now: the window
// whose view the tree backs is composited (isWindowComposited), whether or
// not the application has been told yet. A layer in no window
// counts as composited, so that one can be drawn into on its own.
// Main thread only.
bool isLayerComposited(const CALayer &layer);

} // namespace platform
