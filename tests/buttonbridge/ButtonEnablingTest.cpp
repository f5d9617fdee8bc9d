#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "quartzcore/CALayer.h"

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
