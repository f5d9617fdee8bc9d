#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "quartzcore/CALayer.h"

#include <vector>

using namespace platform::testing;

namespace {

constexpr NSWindowStyleMask kFullSize = kStandardStyle | NSWindowStyleMaskFullSizeContentView;

struct StyleCase {
  const char *name;
  std::vector<NSWindowStyleMask> styles;
};

void PrintTo(const StyleCase &c, std::ostream *os) { *os << c.name; }

class ButtonStyleChange : public PlatformTest, public ::testing::WithParamInterface<StyleCase> {};

} // namespace

// AppKit makes new buttons on some changes of style; what was kept goes over
// to them, through the style change and the layouts after it.
TEST_P(ButtonStyleChange, TheNewButtonsKeepTheLooks) {
  auto window = makeWindow();
  window->makeKeyAndOrderFront(nullptr);
  auto id = static_cast<std::int32_t>(window->windowNumber());
  const auto &api = buttonbridge();
  ASSERT_EQ(callFromHostThread([&] {
              return api.traffic_lights_apply_button(id, NSWindowCloseButton, 0.5, 4, 0, 1.5);
            }),
            0);
  ASSERT_EQ(callFromHostThread(
                [&] { return api.traffic_lights_set_button_enabled(id, NSWindowZoomButton, 0); }),
            0);
  ASSERT_EQ(callFromHostThread([&] {
              return api.traffic_lights_set_button_hidden(id, NSWindowMiniaturizeButton, 1);
            }),
            0);
  auto oldClose = window->standardWindowButton(NSWindowCloseButton);
  std::size_t observers = notificationObserverCount();

  for (NSWindowStyleMask style : GetParam().styles)
    window->setStyleMask(style);
  runUntilIdle();
  window->setContentSize(NSMakeSize(700, 500));
  runUntilIdle();

  auto close = window->standardWindowButton(NSWindowCloseButton);
  ASSERT_NE(close, oldClose);
  ASSERT_NE(close->layer(), nullptr);
  EXPECT_EQ(close->layer()->opacity(), 0.5f);
  CATransform3D t = close->layer()->transform();
  EXPECT_EQ(t.m11, 1.5);
  EXPECT_EQ(t.m41, 4);
  EXPECT_EQ(close->layer()->anchorPoint(), CGPointMake(0.5, 0.5));
  EXPECT_FALSE(window->standardWindowButton(NSWindowZoomButton)->isEnabled());
  EXPECT_TRUE(window->standardWindowButton(NSWindowMiniaturizeButton)->isHidden());
  EXPECT_EQ(notificationObserverCount(), observers) << "the old buttons are let go";

  // Enabled again through the export, it stays so.
  ASSERT_EQ(callFromHostThread(
                [&] { return api.traffic_lights_set_button_enabled(id, NSWindowZoomButton, 1); }),
            0);
  window->setStyleMask(kStandardStyle);
  window->setStyleMask(kFullSize);
  EXPECT_TRUE(window->standardWindowButton(NSWindowZoomButton)->isEnabled());
}

const StyleCase kStyleCases[] = {
    {"BorderlessThenTitled", {NSWindowStyleMaskBorderless, kStandardStyle}},
    {"ContentUnderTheTitleBar", {kFullSize}},
    {"UnderAndOutAgain", {kFullSize, kStandardStyle}},
};

INSTANTIATE_TEST_SUITE_P(Styles, ButtonStyleChange, ::testing::ValuesIn(kStyleCases),
                         [](const auto &info) { return std::string(info.param.name); });
