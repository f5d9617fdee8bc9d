#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "quartzcore/CALayer.h"

using platform::testing::setNextWindowNumber;
using WindowNumbers = PlatformTest;

// Window numbers wider than 32 bits reach the host as their low 32 bits, and
// the host's number finds the window again.
TEST_F(WindowNumbers, AreReportedAndMatchedByTheirLow32Bits) {
  struct Wide {
    std::int64_t number;
    std::int32_t low;
  };
  const Wide cases[] = {
      {(std::int64_t(1) << 32) + 7, 7},
      {(std::int64_t(3) << 32) + 0x80000001, INT32_MIN + 1},
  };
  for (const Wide &wide : cases) {
    SCOPED_TRACE(wide.number);
    setNextWindowNumber(wide.number);
    auto window = makeWindow();
    ASSERT_EQ(window->windowNumber(), wide.number);
    window->makeKeyAndOrderFront(nullptr);
    EXPECT_EQ(callFromHostThread([] { return buttonbridge().traffic_lights_main_window_id(); }),
              wide.low);

    EXPECT_EQ(callFromHostThread([&] {
                return buttonbridge().traffic_lights_apply_button(wide.low, NSWindowZoomButton, 0.5,
                                                                  0, 0, 1);
              }),
              0);
    EXPECT_EQ(window->standardWindowButton(NSWindowZoomButton)->layer()->opacity(), 0.5f);
    EXPECT_EQ(callFromHostThread([&] {
                return buttonbridge().traffic_lights_set_button_enabled(wide.low,
                                                                        NSWindowZoomButton, 0);
              }),
              0);
    EXPECT_FALSE(window->standardWindowButton(NSWindowZoomButton)->isEnabled());
  }
}

namespace {
struct NumberCase {
  const char *name;
  std::int64_t number;
  // Whether the window counts, and the number the host knows it by.
  bool usable;
  std::int32_t low;
};

void PrintTo(const NumberCase &c, std::ostream *os) { *os << c.name; }

class WindowNumberUse : public PlatformTest, public ::testing::WithParamInterface<NumberCase> {};

std::int32_t mainWindowId() {
  return callFromHostThread([] { return buttonbridge().traffic_lights_main_window_id(); });
}

constexpr std::int64_t kOtherNumber = 9000;
} // namespace

// A window off the window server has a number of 0 or less; -1 is the host's
// "no window" and never names one.
TEST_P(WindowNumberUse, OnlyNumbersAboveZeroWhoseLowBitsAreNotMinusOneCount) {
  const auto &c = GetParam();
  setNextWindowNumber(c.number);
  auto subject = makeWindow();
  ASSERT_EQ(subject->windowNumber(), c.number);
  setNextWindowNumber(kOtherNumber);
  auto other = makeWindow();
  subject->makeKeyAndOrderFront(nullptr);
  other->orderFront(nullptr);
  ASSERT_TRUE(subject->isKeyWindow());

  std::int32_t chosen = c.usable ? c.low : std::int32_t{kOtherNumber};
  std::int32_t code = c.usable ? 0 : 1;
  EXPECT_EQ(mainWindowId(), chosen) << "passed over as key, main and first listed window";
  {
    // What the calls autorelease goes with the event that made them.
    platform::AutoreleaseScope pool;
    EXPECT_EQ(buttonbridge().traffic_lights_main_window_id(), chosen) << "on the main thread";
    EXPECT_EQ(buttonbridge().traffic_lights_set_button_enabled(c.low, NSWindowZoomButton, 0), code);
  }
  EXPECT_EQ(callFromHostThread([&] {
              return buttonbridge().traffic_lights_apply_button(c.low, NSWindowZoomButton, 0.5, 0,
                                                                0, 1);
            }),
            code);
  auto zoom = subject->standardWindowButton(NSWindowZoomButton);
  EXPECT_EQ(zoom->wantsLayer(), c.usable);
  EXPECT_EQ(zoom->isEnabled(), !c.usable);
  EXPECT_TRUE(other->standardWindowButton(NSWindowZoomButton)->isEnabled());
  EXPECT_FALSE(other->standardWindowButton(NSWindowZoomButton)->wantsLayer());

  {
    platform::AutoreleaseScope pool;
    other->close();
    other.reset();
  }
  EXPECT_EQ(mainWindowId(), c.usable ? c.low : -1) << "the only window left";
}

INSTANTIATE_TEST_SUITE_P(
    Numbers, WindowNumberUse,
    ::testing::Values(NumberCase{"Zero", 0, false, 0}, NumberCase{"MinusOne", -1, false, -1},
                      NumberCase{"Negative", -7, false, -7},
                      NumberCase{"LowBitsMinusOne", (std::int64_t(1) << 32) - 1, false, -1},
                      NumberCase{"WideWithLowBitsMinusOne", (std::int64_t(5) << 32) | 0xFFFFFFFF,
                                 false, -1},
                      NumberCase{"WideAndNegative", -(std::int64_t(1) << 32) + 9, false, 9},
                      NumberCase{"One", 1, true, 1},
                      NumberCase{"WideWithLowBitsZero", std::int64_t(1) << 32, true, 0}),
    [](const auto &info) { return std::string(info.param.name); });
