#pragma once

#include <string>

class NSWindow;

// What the host can see of a window's glow: its overlay window, how far it
// has faded in and the frames it has shown. Read on the main thread.
std::string describeGlow(const NSWindow &window);
