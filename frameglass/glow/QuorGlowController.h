#pragma once

#include "frameworks/ObjCRuntime.h"

// One window's glow, a subclass of NSObject: a transparent, click-through
// child window behind the parent that reaches past its edges, kept fitted
// around it, faded in and out, and torn down when the parent closes or the
// glow is retired. Messages: initWithWindow:, setOptions:, hide:completion:,
// visible, parentWindow, setAlpha:duration:completion:, sync,
// parentVisibilityChanged, liveResizeBegan, liveResizeEnded,
// fullScreenTransitionBegan,
// fullScreenTransitionEnded, close. The completion of a fade (hide:completion:,
// setAlpha:duration:completion:) runs when that fade ends, and not at all
// once a later fade has replaced it.
Class QuorGlowControllerClass();
