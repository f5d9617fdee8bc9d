#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "quartzcore/CALayer.h"
#include "testing/EventTesting.h"

namespace {

struct HidingCase {
  const char *name;
  std::int32_t hidden;
  bool expected;
};

void PrintTo(const HidingCase &c, std::ostream *os) { *os << c.name; }

class ButtonHiding : public PlatformTest, public ::testing::WithParamInterface<HidingCase> {
protected:
  // Where a click on the middle of the button lands, in the window.
  static NSPoint middleOf(const NSButton &button) {
    NSRect b = button.bounds();
    return button.convertPointToView({CGRectGetMidX(b), CGRectGetMidY(b)}, nullptr);
  }
};

} // namespace

TEST_P(ButtonHiding, AnyNonZeroHidesZeroShowsAndAHiddenButtonTakesNoClick) {
  auto window = makeWindow();
  auto button = window->standardWindowButton(NSWindowZoomButton);
  button->setHidden(!GetParam().expected);
  NSRect frame = button->frame();
  auto layer = button->layer();
  auto windowId = static_cast<std::int32_t>(window->windowNumber());

  EXPECT_EQ(callFromHostThread([&] {
              return buttonbridge().traffic_lights_set_button_hidden(windowId, NSWindowZoomButton,
                                                                     GetParam().hidden);
            }),
            0);
  EXPECT_EQ(button->isHidden(), GetParam().expected);
  // A hidden button leaves the click to the title bar under it.
  EXPECT_EQ(window->rootView()->hitTest(middleOf(*button)),
            GetParam().expected ? button->superview() : button);
  // Nothing else about the button, or about the others, changes.
  EXPECT_EQ(button->frame(), frame);
  EXPECT_TRUE(button->isEnabled());
  EXPECT_EQ(button->layer(), layer);
  EXPECT_EQ(layer->opacity(), 1);
  for (NSWindowButton other : {NSWindowCloseButton, NSWindowMiniaturizeButton})
    EXPECT_FALSE(window->standardWindowButton(other)->isHidden());
}

const HidingCase kHidingCases[] = {
    {"Five", 5, true}, {"One", 1, true}, {"MinusOne", -1, true}, {"Zero", 0, false}};

INSTANTIATE_TEST_SUITE_P(Values, ButtonHiding, ::testing::ValuesIn(kHidingCases),
                         [](const auto &info) { return std::string(info.param.name); });

using ButtonHidingRoundTrip = PlatformTest;

TEST_F(ButtonHidingRoundTrip, AButtonShownAgainTakesClicksAgainOnTheMainThreadToo) {
  auto window = makeWindow();
  auto close = window->standardWindowButton(NSWindowCloseButton);
  auto windowId = static_cast<std::int32_t>(window->windowNumber());
  NSRect b = close->bounds();
  NSPoint middle = close->convertPointToView({CGRectGetMidX(b), CGRectGetMidY(b)}, nullptr);
  ASSERT_EQ(buttonbridge().traffic_lights_set_button_hidden(windowId, NSWindowCloseButton, 1), 0);
  EXPECT_NE(window->rootView()->hitTest(middle), close);
  ASSERT_EQ(buttonbridge().traffic_lights_set_button_hidden(windowId, NSWindowCloseButton, 0), 0);
  EXPECT_EQ(window->rootView()->hitTest(middle), close);
}

class ButtonHidingHover : public PlatformTest,
                          public ::testing::WithParamInterface<std::int64_t> {};

// The group's hover area follows the row as the title bar lays it out with
// a button hidden (from macOS 26 the others close up over it) and shown
// again: no ghost of the glyphs stays where a button was.
TEST_P(ButtonHidingHover, FollowsTheRowAsAButtonIsHiddenAndShownAgain) {
  using platform::testing::moveMouse;
  using platform::testing::showsHoverGlyphs;
  platform::testing::setSystemVersion(GetParam(), 0);
  const bool closesUp = GetParam() >= 26;
  auto window = makeWindow();
  auto close = window->standardWindowButton(NSWindowCloseButton);
  auto minimise = window->standardWindowButton(NSWindowMiniaturizeButton);
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  auto windowId = static_cast<std::int32_t>(window->windowNumber());
  auto middle = [](const NSButton &button) {
    NSRect b = button.bounds();
    return button.convertPointToView({CGRectGetMidX(b), CGRectGetMidY(b)}, nullptr);
  };
  const NSPoint closePlace = middle(*close), zoomPlace = middle(*zoom);
  // The window's first layout done: any later one is the hiding's.
  window->layoutIfNeeded();
  ASSERT_EQ(callFromHostThread([&] {
              return buttonbridge().traffic_lights_set_button_hidden(windowId, NSWindowCloseButton,
                                                                     1);
            }),
            0);
  window->layoutIfNeeded();
  moveMouse(*window, closePlace);
  EXPECT_EQ(showsHoverGlyphs(minimise.get()), closesUp) << "the minimise button closed up there";
  EXPECT_FALSE(showsHoverGlyphs(close.get()));
  moveMouse(*window, zoomPlace);
  EXPECT_EQ(showsHoverGlyphs(zoom.get()), !closesUp) << "the zoom button left its place";

  ASSERT_EQ(buttonbridge().traffic_lights_set_button_hidden(windowId, NSWindowCloseButton, 0), 0);
  window->layoutIfNeeded();
  moveMouse(*window, closePlace);
  EXPECT_TRUE(showsHoverGlyphs(close.get()));
  moveMouse(*window, zoomPlace);
  EXPECT_TRUE(showsHoverGlyphs(zoom.get()));
}

INSTANTIATE_TEST_SUITE_P(Systems, ButtonHidingHover, ::testing::Values(15, 26),
                         [](const auto &info) { return "macOS" + std::to_string(info.param); });
