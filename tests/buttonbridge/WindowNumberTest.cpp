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
