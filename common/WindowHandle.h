#pragma once

#include "frameworks/AppKit.h"

// A window handle is an NSWindow, or an NSView standing for the window it is
// in, as some runtimes hand out their web view for a window.

// On the calling thread, before any hop: false, with the reason, for a null
// handle or one where no object can live (a window number passed as a
// pointer, say): below 4 GiB on macOS, a 64-bit process's zero page.
bool mayBeObject(const void *handle) noexcept;

// On the main thread: the window the object stands for; nil, with the
// reason, for a view in no window or an object that is neither.
NS::Window *windowStoodFor(NS::Object *object);
