#pragma once

#include "foundation/CGGeometry.h"

#include <string>

class NSWindow;

// What the host can see of a window's place and standing, taken before and
// after something happens to it. Read on the main thread.
struct WindowSnapshot {
  NSRect frame{};
  bool visible = false;
  bool occluded = true;
  bool key = false;
  bool main = false;
  bool miniaturized = false;
  bool fullScreen = false;
  double backingScale = 0;
  // Drawn with the dark appearance.
  bool dark = false;
};

WindowSnapshot snapshotOf(const NSWindow &window);

// "frame (a) → (b), occluded no → yes", or "nothing changed".
std::string describeChanges(const WindowSnapshot &before, const WindowSnapshot &after);
