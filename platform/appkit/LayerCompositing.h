#pragma once

class CALayer;

namespace platform {

// Whether the window server composites the layer's tree now: the window
// whose view the tree backs is on screen and not wholly covered (its
// occlusion state, as last reported, is visible). A layer in no window
// counts as composited, so that one can be drawn into on its own.
// Main thread only.
bool isLayerComposited(const CALayer &layer);

} // namespace platform
