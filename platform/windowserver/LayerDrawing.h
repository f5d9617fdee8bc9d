#pragma once

#include "windowserver/DrawingContext.h"

#include <functional>

class CALayer;

namespace platform {

// Moves user space from the superlayer's coordinates into the layer's own:
// to its position, through its transform about the anchor point, to its
// bounds origin.
void enterLayerGeometry(cairo_t *cr, const CALayer &layer);

// Draws what the layer shows, in its own coordinates: its background, then
// its contents, its sublayers and inside(), clipped to its rounded bounds
// when it masks to them, the whole at the layer's opacity.
void drawLayerContents(const DrawingContext &context, const CALayer &layer,
                       const std::function<void()> &inside);

// A sublayer that backs no view, with its whole subtree.
void drawLayer(const DrawingContext &context, const CALayer &layer);

} // namespace platform
