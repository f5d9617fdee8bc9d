#pragma once

struct FrameglassApi;
class NSWindow;

// On the host's thread: the backdrop, its tint, the inspector switch, the
// title-bar buttons and the drag strip, each call reported with what changed.
void applyWindowAppearance(const FrameglassApi &api, NSWindow &window);
