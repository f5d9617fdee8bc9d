#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "testing/Defaults.h"

#include <array>

using namespace platform::testing;

namespace {
std::array<std::shared_ptr<NSButton>, 3> buttonsOf(const NSWindow &window) {
  return {window.standardWindowButton(NSWindowCloseButton),
          window.standardWindowButton(NSWindowMiniaturizeButton),
          window.standardWindowButton(NSWindowZoomButton)};
}

std::shared_ptr<NSView> containerOf(const NSWindow &window) {
  return window.standardWindowButton(NSWindowCloseButton)->superview()->superview();
}

bool place(NSWindow &window, double x, double y) {
  return frameglass().setWindowTrafficLightsPosition(window.handle(), x, y);
}

constexpr CGFloat kStep = kWindowButtonWidth + kWindowButtonGap;
} // namespace

using TrafficLights = PlatformTest;

TEST_F(TrafficLights, RowStartsAtXAndIsCentredYBelowTheTopAndASecondCallChangesNothing) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  NSRect containerBefore = containerOf(*window)->frame();
  EXPECT_TRUE(callFromHostThread([&] { return place(*window, 20, 20); }));

  auto buttons = buttonsOf(*window);
  CGFloat buttonY = 20 - kWindowButtonHeight / 2;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(buttons[i]->frame(),
              NSMakeRect(20 + i * kStep, buttonY, kWindowButtonWidth, kWindowButtonHeight))
        << "button " << i;
  NSRect container = containerOf(*window)->frame();
  EXPECT_EQ(container, NSMakeRect(containerBefore.origin.x, window->frame().size.height - 40,
                                  containerBefore.size.width, 40));
  EXPECT_EQ(shadowInvalidationCount(*window), 1);

  EXPECT_TRUE(place(*window, 20, 20));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(buttons[i]->frame().origin, NSMakePoint(20 + i * kStep, buttonY));
  EXPECT_EQ(containerOf(*window)->frame(), container);
  EXPECT_EQ(shadowInvalidationCount(*window), 2);
}

// Other systems draw other buttons: the row keeps the size and spacing it
// finds.
TEST_F(TrafficLights, KeepsTheButtonsSizeAndSpacingAsItFindsThem) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  auto buttons = buttonsOf(*window);
  for (int i = 0; i < 3; ++i)
    buttons[i]->setFrame(NSMakeRect(5 + i * 21, 4, 12, 20));
  EXPECT_TRUE(callFromHostThread([&] { return place(*window, 30, 24); }));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(buttons[i]->frame(), NSMakeRect(30 + i * 21, 14, 12, 20)) << "button " << i;
  EXPECT_EQ(containerOf(*window)->frame().size.height, 48);
}

class TrafficLightsHeight : public PlatformTest, public ::testing::WithParamInterface<double> {};

TEST_P(TrafficLightsHeight, ContainerIsTwiceYTallAndNothingIsClamped) {
  double y = GetParam();
  auto window = makeWindow();
  EXPECT_TRUE(place(*window, 12, y));
  auto container = containerOf(*window)->frame();
  EXPECT_EQ(container.size.height, 2 * y);
  EXPECT_EQ(container.origin.y, window->frame().size.height - 2 * y);
  EXPECT_EQ(buttonsOf(*window)[0]->frame().origin, NSMakePoint(12, y - kWindowButtonHeight / 2));
}

INSTANTIATE_TEST_SUITE_P(Heights, TrafficLightsHeight,
                         ::testing::Values(kWindowButtonHeight / 2, 0.0, -5.0, 30.0));

TEST_F(TrafficLights, ACloseButtonOutsideTheTitleBarFailsAndNothingMoves) {
  auto window = makeWindow();
  auto buttons = buttonsOf(*window);
  NSRect containerBefore = containerOf(*window)->frame();
  NSRect miniBefore = buttons[1]->frame();
  buttons[0]->removeFromSuperview();
  EXPECT_FALSE(callFromHostThread([&] { return place(*window, 20, 20); }));
  EXPECT_EQ(buttons[1]->superview()->superview()->frame(), containerBefore);
  EXPECT_EQ(buttons[1]->frame(), miniBefore);
  EXPECT_EQ(shadowInvalidationCount(*window), 0);
}

TEST_F(TrafficLights, AWindowWithoutButtonsFails) {
  auto window = makeWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskBorderless);
  EXPECT_FALSE(place(*window, 20, 20));
  EXPECT_EQ(shadowInvalidationCount(*window), 0);
}
