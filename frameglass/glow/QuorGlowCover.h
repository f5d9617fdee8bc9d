#pragma once

#include "frameworks/AppKit.h"

// The part of the overlay window's content, in its view's points, that the
// overlay's parent hides behind opaque pixels whatever lies under them:
// the parent's frame less its rounded corners, while the parent draws all
// of it opaquely (an opaque window at full alpha with no backdrop that
// shows what lies behind it). Empty when the parent shows through, or when
// the overlay has no parent.
CGRect QuorGlowParentCover(NS::Window *overlay);
