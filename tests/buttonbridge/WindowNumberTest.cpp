#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "quartzcore/CALayer.h"

#include <functional>
#include <string>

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
class NumberlessWindows;

struct NumberlessCase {
  const char *name;
  // Makes the window the exports must not name.
  std::function<std::shared_ptr<NSWindow>(NumberlessWindows &)> arrange;
};

void PrintTo(const NumberlessCase &c, std::ostream *os) { *os << c.name; }

class NumberlessWindows : public PlatformTest,
                          public ::testing::WithParamInterface<NumberlessCase> {
public:
  using PlatformTest::makeWindow;
};

const NumberlessCase kNumberlessCases[] = {
    {"DeferredAndNotShownYet",
     [](NumberlessWindows &t) {
       return t.makeWindow(NSMakeRect(100, 100, 400, 300), kStandardStyle, true);
     }},
    {"ClosedWithItsNumberHandedOn",
     [](NumberlessWindows &t) {
       auto window = t.makeWindow();
       window->makeKeyAndOrderFront(nullptr);
       window->close();
       platform::testing::reuseWindowNumber(*window);
       return window;
     }},
    // Its low 32 bits read -1, which the host takes for no window.
    {"KeyWithLowBitsOfMinusOne",
     [](NumberlessWindows &t) {
       setNextWindowNumber((std::int64_t(5) << 32) + 0xFFFFFFFF);
       auto window = t.makeWindow();
       window->makeKeyAndOrderFront(nullptr);
       return window;
     }},
};

std::int32_t mainWindowId() {
  return callFromHostThread([] { return buttonbridge().traffic_lights_main_window_id(); });
}
} // namespace

TEST_P(NumberlessWindows, AreNoWindowToTheButtonExportsAndMinusOneNamesNone) {
  auto numberless = GetParam().arrange(*this);
  ASSERT_TRUE(numberless->windowNumber() <= 0 ||
              static_cast<std::int32_t>(numberless->windowNumber()) == -1);
  EXPECT_EQ(mainWindowId(), -1);
  EXPECT_EQ(buttonbridge().traffic_lights_main_window_id(), -1) << "on the main thread";
  for (std::int32_t id :
       {std::int32_t(-1), static_cast<std::int32_t>(numberless->windowNumber())}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(callFromHostThread([&] {
                return buttonbridge().traffic_lights_apply_button(id, NSWindowCloseButton, 0.5, 0,
                                                                  0, 1);
              }),
              1);
    EXPECT_EQ(buttonbridge().traffic_lights_set_button_enabled(id, NSWindowCloseButton, 0), 1);
  }
  auto close = numberless->standardWindowButton(NSWindowCloseButton);
  EXPECT_FALSE(close->wantsLayer());
  EXPECT_TRUE(close->isEnabled());

  // A window with a number behind it in the list is found instead.
  auto numbered = makeWindow();
  EXPECT_EQ(mainWindowId(), static_cast<std::int32_t>(numbered->windowNumber()));
}

INSTANTIATE_TEST_SUITE_P(Windows, NumberlessWindows, ::testing::ValuesIn(kNumberlessCases),
                         [](const auto &info) { return std::string(info.param.name); });
