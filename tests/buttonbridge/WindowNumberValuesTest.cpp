#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "quartzcore/CALayer.h"

using platform::testing::setNextWindowNumber;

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

// -1 is the host's "no window" and never names one, even as the low 32 bits
// of a window's number. (Numbers of 0 or less belong to windows off the
// window server, which get a number when ordered in.)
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
    ::testing::Values(NumberCase{"LowBitsMinusOne", (std::int64_t(1) << 32) - 1, false, -1},
                      NumberCase{"WideWithLowBitsMinusOne", (std::int64_t(5) << 32) | 0xFFFFFFFF,
                                 false, -1},
                      NumberCase{"One", 1, true, 1},
                      NumberCase{"WideWithLowBitsZero", std::int64_t(1) << 32, true, 0}),
    [](const auto &info) { return std::string(info.param.name); });
