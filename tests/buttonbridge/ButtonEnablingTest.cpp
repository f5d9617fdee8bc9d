#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "quartzcore/CALayer.h"
#include "testing/Defaults.h"

#include <functional>
#include <string>

namespace {

struct EnablingCase {
  const char *name;
  std::int32_t enabled;
  bool expected;
};

void PrintTo(const EnablingCase &c, std::ostream *os) { *os << c.name; }

class ButtonEnabling : public PlatformTest, public ::testing::WithParamInterface<EnablingCase> {};

} // namespace

TEST_P(ButtonEnabling, AnyNonZeroEnablesAndZeroDisablesWithoutTouchingTheLayer) {
  auto window = makeWindow();
  auto button = window->standardWindowButton(NSWindowMiniaturizeButton);
  button->setEnabled(!GetParam().expected);
  auto windowId = static_cast<std::int32_t>(window->windowNumber());

  EXPECT_EQ(callFromHostThread([&] {
              return buttonbridge().traffic_lights_set_button_enabled(
                  windowId, NSWindowMiniaturizeButton, GetParam().enabled);
            }),
            0);
  EXPECT_EQ(button->isEnabled(), GetParam().expected);
  // The backing layer every view in a window has stays as the window made it.
  EXPECT_FALSE(button->wantsLayer());
  ASSERT_NE(button->layer(), nullptr);
  EXPECT_EQ(button->layer()->anchorPoint(), CGPointMake(0, 0));
  EXPECT_EQ(button->layer()->opacity(), 1.0f);
}

const EnablingCase kEnablingCases[] = {
    {"Five", 5, true}, {"One", 1, true}, {"MinusOne", -1, true}, {"Zero", 0, false}};

INSTANTIATE_TEST_SUITE_P(Values, ButtonEnabling, ::testing::ValuesIn(kEnablingCases),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
struct Recompute {
  const char *name;
  // The window is key before, else another is.
  bool startsKey;
  std::function<void(NSWindow &window, NSWindow &other)> happen;
};

void PrintTo(const Recompute &r, std::ostream *os) { *os << r.name; }

class ButtonStaysDisabled : public PlatformTest, public ::testing::WithParamInterface<Recompute> {};

const Recompute kRecomputes[] = {
    {"Resize", false, [](NSWindow &w, NSWindow &) { w.setContentSize(NSMakeSize(500, 400)); }},
    {"BecomeKey", false, [](NSWindow &w, NSWindow &) { w.makeKeyAndOrderFront(nullptr); }},
    {"ResignKey", true, [](NSWindow &, NSWindow &other) { other.makeKeyAndOrderFront(nullptr); }},
    {"FullScreen", false,
     [](NSWindow &w, NSWindow &) {
       w.toggleFullScreen(nullptr);
       platform::testing::advanceTime(platform::testing::kFullScreenTransitionDuration);
     }},
};
} // namespace

// AppKit enables the buttons anew on these, the buttons not moving: a button
// disabled through the export is disabled again before anyone looks.
TEST_P(ButtonStaysDisabled, WhenAppKitEnablesTheButtonsAnew) {
  auto window = makeWindow();
  auto other = makeWindow(NSMakeRect(900, 100, 300, 300));
  window->orderFront(nullptr);
  other->makeKeyAndOrderFront(nullptr);
  auto windowId = static_cast<std::int32_t>(window->windowNumber());
  ASSERT_EQ(callFromHostThread([&] {
              return buttonbridge().traffic_lights_set_button_enabled(windowId, NSWindowZoomButton,
                                                                      0);
            }),
            0);
  if (GetParam().startsKey)
    window->makeKeyAndOrderFront(nullptr);
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  NSRect frame = zoom->frame();
  GetParam().happen(*window, *other);
  EXPECT_EQ(zoom->frame(), frame);
  EXPECT_FALSE(zoom->isEnabled());
  platform::testing::runUntilIdle();
  EXPECT_FALSE(zoom->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Changes, ButtonStaysDisabled, ::testing::ValuesIn(kRecomputes),
                         [](const auto &info) { return std::string(info.param.name); });
