#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "Raises.h"

#include "appkit/NSControl.h"
#include "quartzcore/CALayer.h"
#include "testing/Defaults.h"

#include <regex>
#include <tuple>

namespace {

struct ButtonExport {
  const char *name;
  std::int32_t (*call)(std::int32_t windowId, std::int32_t button);
  // Whether the call left its mark on the button.
  bool (*changed)(const NSButton &button);
};

const ButtonExport kButtonExports[] = {
    {"apply",
     [](std::int32_t w, std::int32_t b) {
       return buttonbridge().traffic_lights_apply_button(w, b, 0.5, 3, 4, 0.5);
     },
     [](const NSButton &b) { return b.wantsLayer() || b.layer()->opacity() != 1.0f; }},
    {"setEnabled",
     [](std::int32_t w, std::int32_t b) {
       return buttonbridge().traffic_lights_set_button_enabled(w, b, 0);
     },
     [](const NSButton &b) { return !b.isEnabled(); }},
    {"setHidden",
     [](std::int32_t w, std::int32_t b) {
       return buttonbridge().traffic_lights_set_button_hidden(w, b, 1);
     },
     [](const NSButton &b) { return b.isHidden(); }},
};

struct CodeCase {
  const char *name;
  NSWindowStyleMask style;
  bool knownWindow;
  std::int32_t button;
  std::int32_t code;
};

// The window is looked up before the index is examined.
const CodeCase kCodeCases[] = {
    {"Close", kStandardStyle, true, 0, 0},
    {"Minimise", kStandardStyle, true, 1, 0},
    {"Zoom", kStandardStyle, true, 2, 0},
    {"IndexThree", kStandardStyle, true, 3, 2},
    {"IndexMinusOne", kStandardStyle, true, -1, 2},
    {"WindowWithoutButtons", NSWindowStyleMaskBorderless, true, 0, 2},
    {"UnknownWindowWithIndexSeven", kStandardStyle, false, 7, 1},
    {"UnknownWindowWithValidIndex", kStandardStyle, false, 0, 1},
};

void PrintTo(const ButtonExport &e, std::ostream *os) { *os << e.name; }
void PrintTo(const CodeCase &c, std::ostream *os) { *os << c.name; }

class ButtonResultCode : public PlatformTest,
                         public ::testing::WithParamInterface<std::tuple<ButtonExport, CodeCase>> {
};

std::string caseName(const ::testing::TestParamInfo<std::tuple<ButtonExport, CodeCase>> &info) {
  return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
}

} // namespace

TEST_P(ButtonResultCode, NamesWhatWasMissingAndChangesOnlyTheNamedButton) {
  const auto &exported = std::get<0>(GetParam());
  const auto &c = std::get<1>(GetParam());
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300), c.style);
  auto windowId = static_cast<std::int32_t>(window->windowNumber() + (c.knownWindow ? 0 : 100));

  EXPECT_EQ(callFromHostThread([&] { return exported.call(windowId, c.button); }), c.code);
  EXPECT_EQ(exported.call(windowId, c.button), c.code) << "on the main thread";

  for (NSWindowButton which :
       {NSWindowCloseButton, NSWindowMiniaturizeButton, NSWindowZoomButton}) {
    auto button = window->standardWindowButton(which);
    if (!button)
      continue;
    bool named = c.code == 0 && static_cast<std::int32_t>(which) == c.button;
    EXPECT_EQ(exported.changed(*button), named) << "button " << which;
  }
}

INSTANTIATE_TEST_SUITE_P(Exports, ButtonResultCode,
                         ::testing::Combine(::testing::ValuesIn(kButtonExports),
                                            ::testing::ValuesIn(kCodeCases)),
                         caseName);

using ButtonExports = PlatformTest;

TEST_F(ButtonExports, FindNoWindowBeforeTheApplicationExists) {
  platform::testing::reset();
  ASSERT_EQ(platform::NSApp, nullptr);
  for (const ButtonExport &exported : kButtonExports) {
    SCOPED_TRACE(exported.name);
    auto windowId = static_cast<std::int32_t>(platform::testing::kFirstWindowNumber);
    EXPECT_EQ(callFromHostThread([&] { return exported.call(windowId, 0); }), 1);
    EXPECT_EQ(exported.call(windowId, 0), 1);
  }
}

// Where the platform raises inside an export's work, the export answers its
// starting failure value, 1, says so in one line, and the main thread goes on.
TEST_F(ButtonExports, WorkThatRaisesGivesTheFailureValueSaidOnce) {
  auto window = makeWindow();
  auto number = static_cast<std::int32_t>(window->windowNumber());
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  raiseOn<bool>(zoom->objcObject(), "ButtonResultCodeTestRefusingButton", "setEnabled:");
  for (bool fromHost : {true, false}) {
    ::testing::internal::CaptureStderr();
    auto call = [&] {
      return buttonbridge().traffic_lights_set_button_enabled(number, NSWindowZoomButton, 0);
    };
    EXPECT_EQ(fromHost ? callFromHostThread(call) : call(), 1);
    EXPECT_TRUE(
        std::regex_match(::testing::internal::GetCapturedStderr(),
                         std::regex("libbuttonbridge[^:/]*: an export stopped at an exception "
                                    "\\(NSInvalidArgumentException: raised for the test\\) and "
                                    "returned its failure value\n")));
  }
  EXPECT_TRUE(zoom->isEnabled());
  EXPECT_EQ(callFromHostThread([&] {
              return buttonbridge().traffic_lights_set_button_hidden(number, NSWindowCloseButton,
                                                                     1);
            }),
            0);
}

// Looking through every window finds none, and reads past none of them: the
// answer is the failure value, with nothing raised or said.
TEST_F(ButtonExports, LookUpsThatFindNoWindowRaiseNothing) {
  ::testing::internal::CaptureStderr();
  auto panel = makeWindow(NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskBorderless);
  EXPECT_EQ(callFromHostThread([] { return buttonbridge().traffic_lights_main_window_id(); }), -1);
  auto window = makeWindow();
  auto unknown = static_cast<std::int32_t>(window->windowNumber() + panel->windowNumber() + 100);
  for (const ButtonExport &exported : kButtonExports)
    EXPECT_EQ(callFromHostThread([&] { return exported.call(unknown, 0); }), 1) << exported.name;
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}
