#pragma once

#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include <array>
#include <memory>

class CAMetalLayer;
class NSView;

// The arguments of setWindowGlow after the window and the flag.
struct GlowArgs {
  double colors[16] = {0.2, 0.4, 1, 1, 0.6, 0.3, 1, 1, 1, 0.4, 0.7, 1, 0.3, 0.9, 1, 1};
  double padding = 24, scale = 1, radius = 12, intensity = 1, activity = 0.5, speed = 1;
  bool animated = false;
  double fadeIn = 0, fadeOut = 0;
};

// The glow as the host switches it, on parents created by the fixture.
class GlowTest : public PlatformTest {
protected:
  // A titled window whose frame is exactly frame, on screen. Small by
  // default: every frame of its glow is drawn on the CPU.
  std::shared_ptr<NSWindow> makeParent(NSRect frame = NSMakeRect(100, 100, 160, 120));

  static bool glowOn(NSWindow &window, const GlowArgs &args = {});
  static bool glowOff(NSWindow &window, double fadeOut = 0);
  static bool callGlow(void *window, bool enabled, const GlowArgs &args);

  // The parent's glow window, the glow view and its Metal layer, or nil.
  static std::shared_ptr<NSWindow> overlayOf(const NSWindow &parent);
  static std::shared_ptr<NSView> glowViewOf(const NSWindow &parent);
  static std::shared_ptr<CAMetalLayer> metalLayerOf(const NSWindow &parent);

  // The uniform block of the last frame drawn, as twelve floats: size,
  // inner origin, inner size, radius, scale, intensity, activity, time.
  static std::array<float, 12> lastUniforms();
};

// The mouse goes down at from (window coordinates), drags by in 20 steps a
// refresh apart and goes up: the main thread is in the drag's event loop
// meanwhile.
void userDrag(NSWindow &window, NSPoint from, NSPoint by);

// The default fade, in seconds.
inline constexpr double kDefaultFade = 0.32;
// A glow draws at its display's next refresh, 60 times a second here.
inline constexpr double kRefresh = 1.0 / 60;
