#pragma once

#include "frameworks/ObjCRuntime.h"

#include <cstdint>

// One window's glow, a subclass of NSObject: a transparent, click-through
// child window behind the parent that reaches past its edges, kept fitted
// around it, faded in and out, and torn down when the parent closes or the
// glow is retired. Messages: initWithWindow:, setOptions:, hide:completion:,
// visible, parentWindow, setAlpha:duration:completion:, sync,
// parentVisibilityChanged, liveResizeBegan, liveResizeEnded, pauseReason (why
// nobody sees the glow, a QuorGlowPause), failure (why it cannot draw, a
// QuorGlowFailure),
// fullScreenTransitionBegan,
// fullScreenTransitionEnded, close. The completion of a fade (hide:completion:,
// setAlpha:duration:completion:) runs when that fade ends, and not at all
// once a later fade has replaced it.
Class QuorGlowControllerClass();

// The numbers are the public getter's.
enum QuorGlowPause : std::int32_t {
  kQuorGlowSeen = 0,
  kQuorGlowPausedMinimised = 1,
  kQuorGlowPausedCovered = 2,
  kQuorGlowPausedFullScreen = 3,
};

enum QuorGlowFailure : std::int32_t {
  kQuorGlowDraws = 0,
  kQuorGlowNoDevice = 1,
  kQuorGlowShaderFailed = 2,
  kQuorGlowTooLarge = 3,
};
