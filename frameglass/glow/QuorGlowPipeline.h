#pragma once

#include "frameworks/Metal.h"

// The glow's pipelines: one pair for each device and shader class, shared
// by every glow in the process. The first request builds it off the main
// thread: Metal compiles the class's +shader on a thread of its own, and the
// pipeline made there is handed to the main queue. A build that fails says
// so once on stderr, with the compiler's message, and is not tried again.
// Main thread only.

// The pipeline once built; nil while it is being built (the first request
// starts that) or when it could not be.
MTL::RenderPipelineState *QuorGlowPipeline(MTL::Device *device, Class shaderClass);

// The pipeline of the shader's first pass (quor_glow_lattice), which fills
// a frame's lattice buffer; built with the render pipeline and nil until it
// is.
MTL::ComputePipelineState *QuorGlowLatticePipeline(MTL::Device *device, Class shaderClass);

// Whether the build for that device has ended without a pipeline; starts
// none.
bool QuorGlowPipelineFailed(MTL::Device *device, Class shaderClass);

// While the pipeline is being built, keeps a copy of done, runs it on the
// main queue once the build has ended, and answers true; else false.
bool QuorGlowPipelineWhenBuilt(MTL::Device *device, Class shaderClass, objc::BlockLiteral *done);
