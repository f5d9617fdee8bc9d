#pragma once

#include "frameworks/ObjCRuntime.h"

// The overlay's content view, a subclass of NSView: hosts the Metal layer
// the glow is drawn into, keeps it at the view's size in pixels and, while
// the glow animates, redraws it from a 60 Hz timer. Messages of its own:
// setOptions:geometry:, setPaused: (stops the animation where it is and
// draws nothing, for as long as nobody can see it), updateTimer, tick,
// render, frameDidComplete, which the renderer's completion sends on the
// main queue, and failure (why it cannot draw, a QuorGlowFailure).
Class QuorGlowViewClass();
