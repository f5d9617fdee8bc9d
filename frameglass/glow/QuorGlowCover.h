#pragma once

#include "frameworks/AppKit.h"

// Keeps what the overlay's parent showed of what lies behind it, found
// again only as the parent's opacity, alpha or view tree changes (as
// key-value observing tells): the walk of its views is not made per frame.
objc::Owned<NS::Object> QuorGlowMakeCoverWatch();

// The part of the overlay window's content, in its view's points, that the
// overlay's parent hides behind opaque pixels whatever lies under them:
// the parent's frame less its rounded corners, while the parent draws all
// of it opaquely (an opaque window at full alpha with no backdrop that
// shows what lies behind it). Empty when the parent shows through, or when
// the overlay has no parent.
CGRect QuorGlowParentCover(NS::Object *watch, NS::Window *overlay);
