#pragma once

#include "windowserver/ScreenImage.h"

class NSScreen;

namespace platform {

// What the screen shows now: the desktop, then the on-screen windows from
// back to front, composited at the screen's backing scale. Main thread only.
ScreenImage compositeScreen(const NSScreen &screen);
// An area of the screen (points), at a scale of its own.
ScreenImage compositeScreen(const NSScreen &screen, CGRect area, CGFloat scale);

} // namespace platform
