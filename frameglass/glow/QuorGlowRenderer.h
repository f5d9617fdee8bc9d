#pragma once

#include "frameworks/ObjCRuntime.h"

// Owns the glow's device, queue and pipeline, built once by init; draws one
// frame into a Metal layer on request
// (renderLayer:geometry:options:time:completion:, YES when it committed one)
// without waiting for the GPU; the completion block, if any, then runs on the
// main queue once the frame is done. Inert (draws nothing, answers NO) when
// any of them could not be made. +shader gives
// the class's shader source, which init asks of the instance's class, so a
// subclass can supply its own.
Class QuorGlowRendererClass();
