#pragma once

#include "frameworks/ObjCRuntime.h"

// A transparent strip that acts as a title bar: a mouse-down on it, also the
// one that activates its window, starts the platform's window drag and goes
// no further; a double-click does what the user chose for the title bar. Made once, at first use,
// as a subclass of NSView registered under its name.
Class VantorNativeDragViewClass();
