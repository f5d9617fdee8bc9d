#include "PlatformTest.h"

#include "appkit/NSScreen.h"
#include "foundation/NSNotificationCenter.h"
#include "testing/Defaults.h"

#include <algorithm>
#include <map>

using namespace platform::testing;

namespace {
// Counts occlusion notifications per window; the state is read after the
// window server has reported, as it reports asynchronously.
class WindowOcclusion : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    token_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        platform::NSWindowDidChangeOcclusionStateNotification, nullptr, nullptr,
        [this](NSNotification &n) { ++reports[n.object().get()]; });
  }
  void TearDown() override {
    NSNotificationCenter::defaultCenter()->removeObserver(token_);
    PlatformTest::TearDown();
  }

  static bool visible(const NSWindow &window) {
    return window.occlusionState() & NSWindowOcclusionStateVisible;
  }

  std::shared_ptr<NSWindow> shownWindow(NSRect contentRect) {
    auto window = makeWindow(contentRect);
    window->orderFront(nullptr);
    return window;
  }

  std::map<const NSObject *, int> reports;

private:
  NSObjectRef token_;
};
} // namespace

TEST_F(WindowOcclusion, AWindowBecomesVisibleWhenTheServerReports) {
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300));
  EXPECT_FALSE(visible(*window));
  window->orderFront(nullptr);
  // Not before the main thread has finished what it is doing.
  EXPECT_FALSE(visible(*window));
  runUntilIdle();
  EXPECT_TRUE(visible(*window));
  EXPECT_EQ(reports[window.get()], 1);
  // Moving it about while it stays visible reports nothing new.
  window->setFrameOrigin(NSMakePoint(300, 200));
  runUntilIdle();
  EXPECT_EQ(reports[window.get()], 1);
}

TEST_F(WindowOcclusion, AnOpaqueWindowInFrontCoversAndUncovers) {
  auto back = shownWindow(NSMakeRect(100, 100, 400, 300));
  auto front = shownWindow(NSMakeRect(50, 50, 600, 500));
  runUntilIdle();
  EXPECT_FALSE(visible(*back));
  EXPECT_TRUE(visible(*front));
  EXPECT_EQ(reports[back.get()], 0);

  back->orderWindow(NSWindowAbove, front->windowNumber());
  runUntilIdle();
  EXPECT_TRUE(visible(*back));
  EXPECT_EQ(reports[back.get()], 1);

  back->orderWindow(NSWindowBelow, front->windowNumber());
  runUntilIdle();
  EXPECT_FALSE(visible(*back));
  EXPECT_EQ(reports[back.get()], 2);
}

TEST_F(WindowOcclusion, WhatTheFrontWindowsLeaveFreeKeepsAWindowVisible) {
  auto back = shownWindow(NSMakeRect(100, 100, 400, 300));
  // Together they cover all but a strip one point wide.
  shownWindow(NSMakeRect(100, 100, 200, 328));
  auto right = shownWindow(NSMakeRect(301, 100, 200, 328));
  runUntilIdle();
  EXPECT_TRUE(visible(*back));
  right->setFrameOrigin(NSMakePoint(300, 100));
  runUntilIdle();
  EXPECT_FALSE(visible(*back));
}

struct SeeThrough {
  const char *what;
  void (*change)(NSWindow &);
};

class SeeThroughWindows : public WindowOcclusion,
                          public ::testing::WithParamInterface<SeeThrough> {};

TEST_P(SeeThroughWindows, DoNotHideWhatIsBehind) {
  auto back = shownWindow(NSMakeRect(100, 100, 400, 300));
  auto front = shownWindow(NSMakeRect(50, 50, 600, 500));
  runUntilIdle();
  ASSERT_FALSE(visible(*back));
  GetParam().change(*front);
  runUntilIdle();
  EXPECT_TRUE(visible(*back)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Fronts, SeeThroughWindows,
    ::testing::Values(SeeThrough{"not opaque", [](NSWindow &w) { w.setOpaque(false); }},
                      SeeThrough{"translucent", [](NSWindow &w) { w.setAlphaValue(0.5); }},
                      SeeThrough{"ordered out", [](NSWindow &w) { w.orderOut(nullptr); }},
                      SeeThrough{"miniaturized", [](NSWindow &w) { w.miniaturize(nullptr); }},
                      SeeThrough{"moved away",
                                 [](NSWindow &w) { w.setFrameOrigin(NSMakePoint(900, 50)); }}),
    [](const auto &info) {
      std::string name = info.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

struct Hidden {
  const char *what;
  void (*change)(NSWindow &);
};

class HiddenWindows : public WindowOcclusion, public ::testing::WithParamInterface<Hidden> {};

TEST_P(HiddenWindows, AreNotVisible) {
  auto window = shownWindow(NSMakeRect(100, 100, 400, 300));
  runUntilIdle();
  GetParam().change(*window);
  runUntilIdle();
  EXPECT_EQ(window->occlusionState(), 0u) << GetParam().what;
  EXPECT_EQ(reports[window.get()], 2) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Changes, HiddenWindows,
    ::testing::Values(Hidden{"OrderedOut", [](NSWindow &w) { w.orderOut(nullptr); }},
                      Hidden{"Miniaturized", [](NSWindow &w) { w.miniaturize(nullptr); }},
                      Hidden{"Closed", [](NSWindow &w) { w.close(); }},
                      Hidden{"OffEveryScreen",
                             [](NSWindow &w) { w.setFrameOrigin(NSMakePoint(5000, 100)); }}),
    [](const auto &info) { return std::string(info.param.what); });

// A window in full screen is on a Space of its own, with those of its child
// windows whose collection behaviour lets them join it (at every level);
// the others stay on the desktop's Space, out of sight.
TEST_F(WindowOcclusion, AFullScreenWindowHasItsScreenToItselfAndTheChildrenThatJoinIt) {
  auto other = shownWindow(NSMakeRect(1200, 700, 300, 200));
  auto window = shownWindow(NSMakeRect(100, 100, 400, 300));
  window->setOpaque(false);
  auto child = [&](NSWindow &parent, NSWindowCollectionBehavior behavior) {
    auto made = makeWindow(NSMakeRect(120, 120, 100, 100), NSWindowStyleMaskBorderless);
    made->setCollectionBehavior(behavior);
    made->setOpaque(false);
    parent.addChildWindow(made, NSWindowAbove);
    return made;
  };
  auto auxiliary = child(*window, NSWindowCollectionBehaviorFullScreenAuxiliary);
  auto everywhere = child(*window, NSWindowCollectionBehaviorCanJoinAllSpaces);
  auto plain = child(*window, NSWindowCollectionBehaviorDefault);
  auto underPlain = child(*plain, NSWindowCollectionBehaviorFullScreenAuxiliary);
  auto underAuxiliary = child(*auxiliary, NSWindowCollectionBehaviorFullScreenAuxiliary);
  runUntilIdle();
  EXPECT_TRUE(visible(*plain)) << "on the desktop";
  window->toggleFullScreen(nullptr);
  runUntilIdle();
  EXPECT_FALSE(visible(*other));
  EXPECT_TRUE(visible(*window));
  EXPECT_TRUE(visible(*auxiliary));
  EXPECT_TRUE(visible(*everywhere));
  EXPECT_TRUE(visible(*underAuxiliary));
  EXPECT_FALSE(visible(*plain));
  EXPECT_FALSE(visible(*underPlain));
  advanceTime(kFullScreenTransitionDuration);
  window->toggleFullScreen(nullptr);
  runUntilIdle();
  EXPECT_TRUE(visible(*plain)) << "back with its parent";
}

// A test control: the window server may count a window at alpha 0 as
// occluded.
TEST_F(WindowOcclusion, AWindowAtAlphaZeroIsOccludedWhereTheTestSaysSo) {
  auto window = shownWindow(NSMakeRect(100, 100, 400, 300));
  window->setAlphaValue(0);
  runUntilIdle();
  EXPECT_TRUE(visible(*window));
  setTransparentWindowsOccluded(true);
  runUntilIdle();
  EXPECT_FALSE(visible(*window));
  window->setAlphaValue(0.01);
  runUntilIdle();
  EXPECT_TRUE(visible(*window));
}

TEST_F(WindowOcclusion, ReportsComeOncePerChangeHoweverManyChangesCame) {
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300));
  window->orderFront(nullptr);
  window->orderOut(nullptr);
  window->orderFront(nullptr);
  runUntilIdle();
  EXPECT_EQ(reports[window.get()], 1);
}
