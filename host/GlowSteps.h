#pragma once

struct FrameglassApi;
class NSWindow;

// Switches a glow on around the window, lets it animate, changes it and
// switches it off again, printing each call and what it changed. Runs on
// the host's thread, in real time.
void showGlow(const FrameglassApi &api, NSWindow &window);
