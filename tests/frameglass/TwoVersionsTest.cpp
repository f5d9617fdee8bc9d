#include "TrafficLightsTesting.h"

#include "ButtonbridgeApi.h"
#include "SharedLibrary.h"
#include "objc/Methods.h"
#include "quartzcore/CALayer.h"

#include <memory>
#include <string>

using namespace traffic_lights_testing;

namespace {

// The libraries of this version and those a build of another version made,
// in one process over one platform.
class TwoVersions : public PlatformTest {
protected:
  static void SetUpTestSuite() {
    frameglass_ = new SharedLibrary(OTHER_VERSION_FRAMEGLASS);
    buttonbridge_ = new SharedLibrary(OTHER_VERSION_BUTTONBRIDGE);
    otherFrameglass_ = new FrameglassApi(*frameglass_);
    otherButtonbridge_ = new ButtonbridgeApi(*buttonbridge_);
  }

  void SetUp() override {
    PlatformTest::SetUp();
    window = makeWindow(NSMakeRect(100, 100, 800, 600));
    window->makeKeyAndOrderFront(nullptr);
    runUntilIdle();
    number = static_cast<std::int32_t>(window->windowNumber());
  }

  static const FrameglassApi &other() { return *otherFrameglass_; }
  static const ButtonbridgeApi &otherButtons() { return *otherButtonbridge_; }

  std::shared_ptr<NSView> stripOf(const NSWindow &w) {
    for (auto &view : w.contentView()->subviews())
      if (view->identifier() == "VantorNativeDragView")
        return view;
    return nullptr;
  }

  std::shared_ptr<NSWindow> window;
  std::int32_t number = 0;
  static inline SharedLibrary *frameglass_ = nullptr, *buttonbridge_ = nullptr;
  static inline FrameglassApi *otherFrameglass_ = nullptr;
  static inline ButtonbridgeApi *otherButtonbridge_ = nullptr;
};

} // namespace

// Whichever was loaded first has the plain names; the other makes its own
// classes under names with its version.
TEST_F(TwoVersions, EachRunsItsOwnClasses) {
  EXPECT_EQ(std::string(other().frameglassVersion()), OTHER_VERSION);
  EXPECT_EQ(std::string(otherButtons().buttonbridgeVersion()), OTHER_VERSION);
  ASSERT_TRUE(callFromHostThread(
      [&] { return frameglass().setNativeWindowDragRegion(window->handle(), 80, 28); }));
  std::string own = NSStringFromClass(stripOf(*window)->objcClass());
  ASSERT_TRUE(callFromHostThread(
      [&] { return other().setNativeWindowDragRegion(window->handle(), 10, 40); }));
  // The other version's strip replaced this one's; it takes holes from its
  // own copy only.
  std::size_t strips = 0;
  for (auto &view : window->contentView()->subviews())
    strips += view->identifier() == "VantorNativeDragView";
  EXPECT_EQ(strips, 1u);
  std::string others = NSStringFromClass(stripOf(*window)->objcClass());
  EXPECT_NE(own, others);
  EXPECT_TRUE(own == "VantorNativeDragView_" PROJECT_VERSION ||
              others == "VantorNativeDragView_" OTHER_VERSION)
      << own << ", " << others;
  const double hole[4] = {0, 0, 20, 20};
  EXPECT_TRUE(other().setNativeWindowDragExclusions(window->handle(), hole, 1));
  EXPECT_FALSE(frameglass().setNativeWindowDragExclusions(window->handle(), hole, 1));
}

// A later call replaces the earlier of either version, which lets go of
// what it watched; nothing is read across.
TEST_F(TwoVersions, KeepOnePlacementPerWindow) {
  ASSERT_TRUE(placeFromHost(*window, 30, 20));
  std::size_t observers = notificationObserverCount();
  ASSERT_TRUE(callFromHostThread(
      [&] { return other().setWindowTrafficLightsPosition(window->handle(), 44, 12); }));
  EXPECT_EQ(notificationObserverCount(), observers) << "replaced, not added";
  window->setContentSize(NSMakeSize(640, 480));
  window->setStyleMask(kStandardStyle | NSWindowStyleMaskFullSizeContentView);
  runUntilIdle();
  expectPlacedAt(*window, 44, 12);
  ASSERT_TRUE(placeFromHost(*window, 30, 20));
  window->setContentSize(NSMakeSize(700, 500));
  window->setStyleMask(kStandardStyle);
  runUntilIdle();
  expectPlacedAt(*window, 30, 20);
}

TEST_F(TwoVersions, KeepOneLookPerButton) {
  ASSERT_EQ(callFromHostThread([&] {
              return buttonbridge().traffic_lights_apply_button(number, NSWindowZoomButton, 0.5, 2,
                                                                0, 1);
            }),
            0);
  std::size_t observers = notificationObserverCount();
  ASSERT_EQ(callFromHostThread([&] {
              return otherButtons().traffic_lights_set_button_enabled(number, NSWindowZoomButton,
                                                                      0);
            }),
            0);
  EXPECT_EQ(notificationObserverCount(), observers) << "replaced, not added";
  window->setContentSize(NSMakeSize(640, 480));
  window->setStyleMask(kStandardStyle | NSWindowStyleMaskFullSizeContentView);
  runUntilIdle();
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  EXPECT_FALSE(zoom->isEnabled());
  EXPECT_EQ(zoom->layer()->transform().m41, 0) << "the earlier look went with its version";
  ASSERT_EQ(callFromHostThread([&] {
              return buttonbridge().traffic_lights_apply_button(number, NSWindowZoomButton, 0.5, 2,
                                                                0, 1);
            }),
            0);
  window->setContentSize(NSMakeSize(700, 500));
  runUntilIdle();
  EXPECT_EQ(zoom->layer()->transform().m41, 2);
  EXPECT_TRUE(zoom->isEnabled()) << "this version's look does not disable it";
}

// Something under the keys that is no placement or look of this copy's (an
// object of another class, without the state behind it) is let go of unread.
TEST_F(TwoVersions, AnObjectOfAnotherClassUnderAKeyIsLetGoUnread) {
  auto stranger = [] {
    return platform::sendMessage<id>(
        platform::sendMessage<id>(reinterpret_cast<id>(NSObject::classObject()), "new"),
        "autorelease");
  };
  for (const char *key : {"VantorTrafficLightsPlacement", "VantorKeptZoomButtonLook"})
    objc_setAssociatedObject(window->objcObject(), sel_registerName(key), stranger(),
                             OBJC_ASSOCIATION_RETAIN_NONATOMIC);
  EXPECT_TRUE(placeFromHost(*window, 30, 20));
  EXPECT_EQ(callFromHostThread([&] {
              return buttonbridge().traffic_lights_apply_button(number, NSWindowZoomButton, 0.5, 2,
                                                                0, 1);
            }),
            0);
  window->setContentSize(NSMakeSize(640, 480));
  runUntilIdle();
  expectPlacedAt(*window, 30, 20);
  EXPECT_EQ(window->standardWindowButton(NSWindowZoomButton)->layer()->transform().m41, 2);
}
