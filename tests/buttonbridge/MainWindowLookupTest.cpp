#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include <functional>
#include <vector>

namespace {

// A window without a title bar that can still become key, as custom panels
// do: it has no close button.
class KeyableBorderlessWindow : public NSWindow {
public:
  bool canBecomeKeyWindow() const override { return true; }
};

class MainWindowLookup;

struct LookupCase {
  const char *name;
  // Arranges the windows; returns the one the lookup should choose, or nil.
  std::function<std::shared_ptr<NSWindow>(MainWindowLookup &)> arrange;
};

class MainWindowLookup : public PlatformTest, public ::testing::WithParamInterface<LookupCase> {
public:
  std::shared_ptr<NSWindow> add(NSWindowStyleMask style = kStandardStyle) {
    return keep(makeWindow(NSMakeRect(100, 100, 400, 300), style));
  }
  std::shared_ptr<NSWindow> addKeyableBorderless() {
    return keep(alloc<KeyableBorderlessWindow>()->initWithContentRect(
        NSMakeRect(0, 0, 200, 100), NSWindowStyleMaskBorderless, NSBackingStoreBuffered, false));
  }

private:
  // Windows that are not on screen live only as long as their owner keeps them.
  std::shared_ptr<NSWindow> keep(std::shared_ptr<NSWindow> window) {
    windows_.push_back(window);
    return window;
  }
  std::vector<std::shared_ptr<NSWindow>> windows_;
};

std::int32_t mainWindowIdFromHost() {
  return callFromHostThread([] { return buttonbridge().traffic_lights_main_window_id(); });
}

const LookupCase kLookupCases[] = {
    {"KeyWindowBeforeMainWindow",
     [](MainWindowLookup &t) {
       auto key = t.add(), main = t.add();
       main->makeKeyAndOrderFront(nullptr);
       key->orderFront(nullptr);
       key->makeKeyWindow();
       return key;
     }},
    {"MainWindowBeforeTheWindowList",
     [](MainWindowLookup &t) {
       t.add();
       auto main = t.add();
       main->orderFront(nullptr);
       main->makeMainWindow();
       return main;
     }},
    {"KeyWindowWithoutCloseButtonIsPassedOver",
     [](MainWindowLookup &t) {
       t.add();
       auto main = t.add();
       main->makeKeyAndOrderFront(nullptr);
       auto panel = t.addKeyableBorderless();
       panel->orderFront(nullptr);
       panel->makeKeyWindow();
       return main;
     }},
    {"FirstListedWindowWithCloseButtonEvenOffScreen",
     [](MainWindowLookup &t) {
       t.add(NSWindowStyleMaskBorderless)->orderFront(nullptr);
       auto hidden = t.add();
       t.add()->orderFront(nullptr);
       return hidden;
     }},
    {"TheOnlyWindowNeverShown", [](MainWindowLookup &t) { return t.add(); }},
    {"NoWindows", [](MainWindowLookup &) { return std::shared_ptr<NSWindow>(); }},
    {"NoWindowHasACloseButton",
     [](MainWindowLookup &t) {
       t.add(NSWindowStyleMaskBorderless)->orderFront(nullptr);
       auto panel = t.addKeyableBorderless();
       panel->orderFront(nullptr);
       panel->makeKeyWindow();
       return std::shared_ptr<NSWindow>();
     }},
};

std::string caseName(const ::testing::TestParamInfo<LookupCase> &info) { return info.param.name; }
void PrintTo(const LookupCase &c, std::ostream *os) { *os << c.name; }

using MainWindowId = PlatformTest;

} // namespace

TEST_P(MainWindowLookup, ChoosesKeyThenMainThenFirstWindowWithCloseButton) {
  auto expected = GetParam().arrange(*this);
  std::int32_t want = expected ? static_cast<std::int32_t>(expected->windowNumber()) : -1;
  EXPECT_EQ(mainWindowIdFromHost(), want);
  EXPECT_EQ(mainWindowIdFromHost(), want) << "asked again";
  EXPECT_EQ(buttonbridge().traffic_lights_main_window_id(), want) << "on the main thread";
  // A window found is a success, and none found says so.
  EXPECT_STREQ(buttonbridge().buttonbridgeLastError(),
               expected ? "" : "no window with a close button is on screen");
}

INSTANTIATE_TEST_SUITE_P(Windows, MainWindowLookup, ::testing::ValuesIn(kLookupCases), caseName);

TEST_F(MainWindowId, IsMinusOneBeforeTheApplicationExists) {
  platform::testing::reset();
  ASSERT_EQ(platform::NSApp, nullptr);
  EXPECT_EQ(mainWindowIdFromHost(), -1);
  EXPECT_EQ(buttonbridge().traffic_lights_main_window_id(), -1);
  EXPECT_STREQ(buttonbridge().buttonbridgeLastError(), "no application yet");
}

TEST_F(MainWindowId, FollowsTheKeyWindow) {
  auto a = makeWindow(), b = makeWindow();
  a->makeKeyAndOrderFront(nullptr);
  EXPECT_EQ(mainWindowIdFromHost(), a->windowNumber());
  b->makeKeyAndOrderFront(nullptr);
  EXPECT_EQ(mainWindowIdFromHost(), b->windowNumber());
}
