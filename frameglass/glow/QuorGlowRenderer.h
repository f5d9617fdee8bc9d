#pragma once

#include "frameworks/ObjCRuntime.h"

// Owns the glow's device (the low-power one where there are several) and
// queue, made by init, which also asks for the pipeline all glows share
// (QuorGlowPipeline); draws one frame into a drawable of its layer's current
// size on request (renderDrawable:geometry:options:time:completion:, YES
// when it committed one) without waiting for the GPU; the completion block, if any, then runs on
// the main queue once the frame is done. Draws nothing and answers NO while the pipeline is being
// built (whenPipelineBuilt: takes a block to run on the main queue once it is, and answers YES
// then) and for good when something could not be made; failure says why (a
// QuorGlowFailure). +shader gives the class's shader source,
// which the pipeline is built from, so a subclass can supply its own.
Class QuorGlowRendererClass();
