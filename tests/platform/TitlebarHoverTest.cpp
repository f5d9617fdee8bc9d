#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "objc/Methods.h"
#include "testing/Defaults.h"
#include "testing/EventTesting.h"

#include <array>

using namespace platform::testing;

namespace {
constexpr CGFloat kStep = kWindowButtonWidth + kWindowButtonGap;
constexpr CGFloat kRowY = 600 + kTitlebarHeight / 2;

// An 800 × 600 window: its title bar's buttons from x 7 to 61, centred 14
// points below its top.
class TitlebarHover : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = makeWindow(NSMakeRect(100, 300, 800, 600));
  }

  std::array<bool, 3> glyphs() const {
    std::array<bool, 3> shown{};
    for (int i = 0; i < 3; ++i)
      shown[i] = showsHoverGlyphs(window->standardWindowButton(NSWindowButton(i)).get());
    return shown;
  }

  bool allShown() const { return glyphs() == std::array<bool, 3>{true, true, true}; }
  bool noneShown() const { return glyphs() == std::array<bool, 3>{}; }

  std::shared_ptr<NSWindow> window;
};
} // namespace

TEST_F(TitlebarHover, TheWholeGroupShowsItsGlyphsWhileTheMouseIsOverAnyOfIt) {
  EXPECT_TRUE(noneShown());
  moveMouse(*window, {kFirstWindowButtonX + 1, kRowY});
  EXPECT_TRUE(allShown());
  // The gap between two buttons is inside the group.
  moveMouse(*window, {kFirstWindowButtonX + kWindowButtonWidth + 1, kRowY});
  EXPECT_TRUE(allShown());
  moveMouse(*window, {kFirstWindowButtonX + 2 * kStep + kWindowButtonWidth + 1, kRowY});
  EXPECT_TRUE(noneShown());
  moveMouse(*window, {kFirstWindowButtonX + 1, kRowY + kWindowButtonHeight});
  EXPECT_TRUE(noneShown());
}

// The area stays where the title bar last computed it: a button moved by its
// frame takes no hover along until the title bar is told.
TEST_F(TitlebarHover, AMovedButtonLeavesTheHoverBehindUntilTheTrackingAreasAreUpdated) {
  auto buttons = std::array{window->standardWindowButton(NSWindowCloseButton),
                            window->standardWindowButton(NSWindowMiniaturizeButton),
                            window->standardWindowButton(NSWindowZoomButton)};
  for (int i = 0; i < 3; ++i)
    buttons[i]->setFrameOrigin({300 + i * kStep, buttons[i]->frame().origin.y});
  moveMouse(*window, {301, kRowY});
  EXPECT_TRUE(noneShown());
  moveMouse(*window, {kFirstWindowButtonX + 1, kRowY});
  EXPECT_TRUE(allShown()) << "the ghost at the old place";

  platform::sendMessage(*buttons[0]->superview(), "updateTrackingAreas");
  EXPECT_TRUE(allShown()) << "nothing changes before the mouse moves";
  moveMouse(*window, {kFirstWindowButtonX + 1, kRowY});
  EXPECT_TRUE(noneShown());
  moveMouse(*window, {301, kRowY});
  EXPECT_TRUE(allShown());
}

// The title bar's own layout puts the buttons back and the area with them.
TEST_F(TitlebarHover, TheTitleBarsLayoutComputesTheAreaAgain) {
  auto close = window->standardWindowButton(NSWindowCloseButton);
  close->setFrameOrigin({300, close->frame().origin.y});
  platform::sendMessage(*close->superview(), "updateTrackingAreas");
  NSRect frame = window->frame();
  window->setFrame(NSMakeRect(frame.origin.x, frame.origin.y, 900, frame.size.height), true);
  window->layoutIfNeeded();
  moveMouse(*window, {kFirstWindowButtonX + 1, kRowY});
  EXPECT_TRUE(allShown());
  moveMouse(*window, {301, kRowY});
  EXPECT_TRUE(noneShown());
}

TEST_F(TitlebarHover, AHiddenButtonShowsNothingAndLeavesTheAreaWhenItIsComputedAgain) {
  auto close = window->standardWindowButton(NSWindowCloseButton);
  close->setHidden(true);
  moveMouse(*window, {kFirstWindowButtonX + 1, kRowY});
  EXPECT_EQ(glyphs(), (std::array<bool, 3>{false, true, true}));
  platform::sendMessage(*close->superview(), "updateTrackingAreas");
  moveMouse(*window, {kFirstWindowButtonX + 2, kRowY});
  EXPECT_TRUE(noneShown());
  moveMouse(*window, {kFirstWindowButtonX + kStep + 1, kRowY});
  EXPECT_EQ(glyphs(), (std::array<bool, 3>{false, true, true}));
}
