#pragma once

#include <string>

class NSWindow;

// What the host can see of a window's glow: its overlay window, how far it
// has faded in and the frames it has shown. Read on the main thread.
std::string describeGlow(const NSWindow &window);

// Why a glow that has an overlay has shown no frame (no Metal device, the
// shader's build message); empty while it draws or when there is no glow.
std::string glowProblem(const NSWindow &window);
