#pragma once

#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "testing/Defaults.h"
#include "testing/EventTesting.h"

#include <array>

// What the button placement tests share: the buttons, their container, the
// export's call and where a placement or the title bar's own layout puts them.
namespace traffic_lights_testing {

using namespace platform::testing;

inline constexpr CGFloat kStep = kWindowButtonWidth + kWindowButtonGap;

inline std::array<std::shared_ptr<NSButton>, 3> buttonsOf(const NSWindow &window) {
  return {window.standardWindowButton(NSWindowCloseButton),
          window.standardWindowButton(NSWindowMiniaturizeButton),
          window.standardWindowButton(NSWindowZoomButton)};
}

inline std::shared_ptr<NSView> containerOf(const NSWindow &window) {
  return window.standardWindowButton(NSWindowCloseButton)->superview()->superview();
}

inline bool place(NSWindow &window, double x, double y) {
  return frameglass().setWindowTrafficLightsPosition(window.handle(), x, y);
}

inline bool placeFromHost(NSWindow &window, double x, double y) {
  return callFromHostThread([&] { return place(window, x, y); });
}

// The row where a placement at (x, y) puts it, the container pinned to the
// top of the window at twice y tall.
inline void expectPlacedAt(const NSWindow &window, double x, double y) {
  NSSize size = window.frame().size;
  EXPECT_EQ(containerOf(window)->frame(), NSMakeRect(0, size.height - 2 * y, size.width, 2 * y));
  auto buttons = buttonsOf(window);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(buttons[i]->frame(), NSMakeRect(x + i * kStep, y - kWindowButtonHeight / 2,
                                              kWindowButtonWidth, kWindowButtonHeight))
        << "button " << i;
}

inline void expectTitlebarsOwnLayout(const NSWindow &window) {
  NSSize size = window.frame().size;
  EXPECT_EQ(containerOf(window)->frame(),
            NSMakeRect(0, size.height - kTitlebarHeight, size.width, kTitlebarHeight));
  auto buttons = buttonsOf(window);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(buttons[i]->frame().origin, NSMakePoint(kFirstWindowButtonX + i * kStep,
                                                      (kTitlebarHeight - kWindowButtonHeight) / 2))
        << "button " << i;
}

// Over the zoom button of a row placed at (x, y) the whole row shows its
// glyphs; where the title bar's own layout put the close button, no ghost of
// them remains.
inline void expectHoverFollows(const NSWindow &window, double x, double y) {
  double top = window.frame().size.height;
  auto shown = [&] {
    std::array<bool, 3> glyphs{};
    for (int i = 0; i < 3; ++i)
      glyphs[i] = showsHoverGlyphs(buttonsOf(window)[i].get());
    return glyphs;
  };
  moveMouse(window, {x + 2 * kStep + kWindowButtonWidth - 2, top - y});
  EXPECT_EQ(shown(), (std::array<bool, 3>{true, true, true})) << "over the placed row";
  moveMouse(window, {kFirstWindowButtonX + 2, top - y});
  EXPECT_EQ(shown(), (std::array<bool, 3>{})) << "where the title bar put the buttons";
}

} // namespace traffic_lights_testing
