#pragma once

#include "appkit/NSView.h"

#include <memory>
#include <vector>

class NSWindow;

namespace platform {

// Puts a window on screen above or below another (or at the front or back of
// its level when relativeTo is nil), or takes it off screen.
void orderWindow(NSWindow &window, NSWindowOrderingMode place, const NSWindow *relativeTo);
bool isOnScreen(const NSWindow &window);
// The on-screen windows, front to back.
std::vector<std::shared_ptr<NSWindow>> orderedWindows();

} // namespace platform
