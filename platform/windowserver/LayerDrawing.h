#pragma once

#include "windowserver/DrawingContext.h"

#include <functional>

class CALayer;

namespace platform {

// The move from the superlayer's coordinates into the layer's own: to its
// position, through its transform about the anchor point, to its bounds
// origin.
cairo_matrix_t layerGeometry(const CALayer &layer);

// Draws what the layer shows, in its own coordinates: its background, then
// its contents, its sublayers and inside(), clipped to its rounded bounds
// when it masks to them, the whole at the layer's opacity.
void drawLayerContents(const DrawingContext &context, const CALayer &layer,
                       const std::function<void()> &inside);

// A sublayer that backs no view, with its whole subtree; nothing when its
// geometry cannot be drawn.
void drawLayer(const DrawingContext &context, const CALayer &layer);

} // namespace platform
