#pragma once

#include "metal/MTLCommandRecord.h"
#include "metal/MTLRenderPipeline.h"
#include "metal/MTLTexture.h"

namespace platform::metal {

// Draws vertexCount vertices from vertexStart as a triangle list into the
// target: the vertex function once per vertex, clipping to 0 <= z <= w, then
// the fragment function for every covered pixel centre (top-left rule)
// inside the scissor rectangle, which lies within the target,
// perspective-correct interpolation and the pipeline's blending.
// Returns how many fragments it shaded and how many of them the fragment
// function's early test settled alone.
testing::FragmentCounts rasterizeTriangles(MTLTexture &target,
                                           const MTLRenderPipelineState &pipeline,
                                           const void *const *fragmentBuffers,
                                           MTLScissorRect scissor, NSUInteger vertexStart,
                                           NSUInteger vertexCount);

// Fills the target with one colour, each component clamped to 0..1.
void clearTexture(MTLTexture &target, MTLClearColor color);

} // namespace platform::metal
