#include "TrafficLightsTesting.h"

#include <array>

using namespace platform::testing;
using namespace traffic_lights_testing;

namespace {

// A release and the pitch its title bar lays the buttons out at.
struct Release {
  std::int64_t major;
  CGFloat pitch;
};

void PrintTo(const Release &r, std::ostream *os) { *os << "macOS " << r.major; }

class TrafficLightsRelease : public PlatformTest, public ::testing::WithParamInterface<Release> {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    setSystemVersion(GetParam().major, 0);
    window = makeWindow();
  }

  std::array<CGFloat, 3> buttonX() const {
    auto buttons = buttonsOf(*window);
    return {buttons[0]->frame().origin.x, buttons[1]->frame().origin.x,
            buttons[2]->frame().origin.x};
  }

  std::array<CGFloat, 3> rowAt(CGFloat x) const {
    CGFloat pitch = GetParam().pitch;
    return {x, x + pitch, x + 2 * pitch};
  }

  void hide(NSWindowButton button, bool hidden) {
    auto id = static_cast<std::int32_t>(window->windowNumber());
    ASSERT_EQ(callFromHostThread([&] {
                return buttonbridge().traffic_lights_set_button_hidden(id, button, hidden);
              }),
              0);
    window->layoutIfNeeded();
  }

  std::shared_ptr<NSWindow> window;
};

} // namespace

// The row keeps the pitch the title bar gave it, whatever the release.
TEST_P(TrafficLightsRelease, PlacesTheRowAtTheTitleBarsOwnPitch) {
  ASSERT_TRUE(placeFromHost(*window, 20, 18));
  EXPECT_EQ(buttonX(), rowAt(20));
}

// The title bar closing its row up over a hidden button does not move a
// placed row: the buttons stay where they were put, hidden or shown.
TEST_P(TrafficLightsRelease, KeepsItsRowWhileAButtonIsHiddenAndShownAgain) {
  ASSERT_TRUE(placeFromHost(*window, 20, 18));
  for (NSWindowButton b : {NSWindowCloseButton, NSWindowMiniaturizeButton}) {
    hide(b, true);
    EXPECT_EQ(buttonX(), rowAt(20)) << "button " << b << " hidden";
    hide(b, false);
    EXPECT_EQ(buttonX(), rowAt(20)) << "button " << b << " shown again";
  }
}

// Placed while a button is hidden, where the title bar may have closed its
// row up: the frames no longer give the pitch, the row still gets it.
TEST_P(TrafficLightsRelease, PlacesTheRowAtItsPitchWhileAButtonIsHidden) {
  for (NSWindowButton b : {NSWindowCloseButton, NSWindowMiniaturizeButton, NSWindowZoomButton}) {
    hide(b, true);
    ASSERT_TRUE(placeFromHost(*window, 30 + b, 18));
    EXPECT_EQ(buttonX(), rowAt(30 + b)) << "button " << b << " hidden";
    hide(b, false);
  }
}

INSTANTIATE_TEST_SUITE_P(Releases, TrafficLightsRelease,
                         ::testing::Values(Release{15, 20}, Release{26, 23}), [](const auto &info) {
                           return "macOS" + std::to_string(info.param.major);
                         });
