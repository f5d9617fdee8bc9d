#pragma once

#include "frameworks/ObjCRuntime.h"

// A transparent strip that drags its window: a mouse-down on it starts the
// platform's window drag and goes no further. Made once, at first use, as a
// subclass of NSView registered under its name.
Class VantorNativeDragViewClass();
