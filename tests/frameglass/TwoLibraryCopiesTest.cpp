#include "TrafficLightsTesting.h"

#include "LibraryCopy.h"
#include "appkit/NSVisualEffectView.h"

#include <memory>

using namespace traffic_lights_testing;

namespace {

// The same library loaded a second time from another path: two images in
// one process, each with its own code and state, over one platform.
class TwoLibraryCopies : public PlatformTest {
protected:
  static void SetUpTestSuite() { second_ = new FrameglassApi(loadLibraryCopy(FRAMEGLASS_LIBRARY)); }

  void SetUp() override {
    PlatformTest::SetUp();
    window = makeWindow(NSMakeRect(100, 100, 800, 600));
    window->makeKeyAndOrderFront(nullptr);
    runUntilIdle();
  }

  static const FrameglassApi &first() { return frameglass(); }
  static const FrameglassApi &second() { return *second_; }

  template <class View> std::size_t countOf(const NSView &parent, const char *identifier) {
    std::size_t n = 0;
    for (auto &view : parent.subviews())
      n += std::dynamic_pointer_cast<View>(view) && view->identifier() == identifier;
    return n;
  }

  std::shared_ptr<NSWindow> window;
  static inline FrameglassApi *second_ = nullptr;
};

const double kColours[16] = {0.2, 0.85, 1, 1, 0.62, 0.35, 1, 1, 1, 0.3, 0.62, 1, 1, 0.72, 0.22, 1};

bool glow(const FrameglassApi &api, NSWindow &window, bool on) {
  const double *c = kColours;
  return callFromHostThread([&] {
    return api.setWindowGlow(window.handle(), on, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7],
                             c[8], c[9], c[10], c[11], c[12], c[13], c[14], c[15], 20, 1, 12, 1,
                             0.5, 1, false, 0.2, 0.2);
  });
}

} // namespace

TEST_F(TwoLibraryCopies, AreTwoImages) {
  EXPECT_NE(reinterpret_cast<void *>(second().setWindowTrafficLightsPosition),
            reinterpret_cast<void *>(first().setWindowTrafficLightsPosition));
}

// The later call replaces the earlier, whichever copy made it, and nothing
// fights.
TEST_F(TwoLibraryCopies, KeepOnePlacementPerWindow) {
  ASSERT_TRUE(placeFromHost(*window, 30, 20));
  std::size_t observersOfOnePlacement = notificationObserverCount();
  ASSERT_TRUE(callFromHostThread(
      [&] { return second().setWindowTrafficLightsPosition(window->handle(), 44, 12); }));
  EXPECT_EQ(notificationObserverCount(), observersOfOnePlacement) << "replaced, not added";
  window->setContentSize(NSMakeSize(640, 480));
  window->setTitle("Another title");
  runUntilIdle();
  expectPlacedAt(*window, 44, 12);
  ASSERT_TRUE(placeFromHost(*window, 30, 20));
  window->setContentSize(NSMakeSize(700, 500));
  runUntilIdle();
  expectPlacedAt(*window, 30, 20);
}

TEST_F(TwoLibraryCopies, ShareTheBackdropItsTintAndTheDragStrip) {
  auto content = window->contentView();
  ASSERT_TRUE(callFromHostThread([&] { return first().enableWindowVibrancy(window->handle()); }));
  ASSERT_TRUE(callFromHostThread([&] { return second().enableWindowVibrancy(window->handle()); }));
  EXPECT_EQ(countOf<NSVisualEffectView>(*content, "VantorVibrancyView"), 1u);
  ASSERT_TRUE(callFromHostThread(
      [&] { return second().setWindowBackgroundColor(window->handle(), 1, 0, 0, 0.5); }));
  ASSERT_TRUE(callFromHostThread(
      [&] { return first().setWindowBackgroundColor(window->handle(), 0, 1, 0, 0.5); }));
  auto backdrop = content->subviews().front();
  EXPECT_EQ(countOf<NSView>(*backdrop, "VantorTintView"), 1u);

  ASSERT_TRUE(callFromHostThread(
      [&] { return first().setNativeWindowDragRegion(window->handle(), 80, 28); }));
  ASSERT_TRUE(callFromHostThread(
      [&] { return second().setNativeWindowDragRegion(window->handle(), 10, 40); }));
  EXPECT_EQ(countOf<NSView>(*content, "VantorNativeDragView"), 1u);

  ASSERT_TRUE(callFromHostThread([&] { return second().disableWindowVibrancy(window->handle()); }));
  EXPECT_EQ(countOf<NSVisualEffectView>(*content, "VantorVibrancyView"), 0u);
  EXPECT_TRUE(window->isOpaque()) << "the look from before the first copy's call";
  EXPECT_FALSE(callFromHostThread([&] { return first().disableWindowVibrancy(window->handle()); }));
}

// One overlay per window, taken off by either copy, made again by either.
TEST_F(TwoLibraryCopies, ShareTheGlow) {
  ASSERT_TRUE(glow(first(), *window, true));
  ASSERT_TRUE(glow(second(), *window, true));
  ASSERT_EQ(window->childWindows().size(), 1u);
  auto overlay = window->childWindows()[0];

  ASSERT_TRUE(glow(second(), *window, false));
  advanceTime(1);
  EXPECT_TRUE(window->childWindows().empty());
  EXPECT_FALSE(overlay->isVisible());

  ASSERT_TRUE(glow(first(), *window, true));
  ASSERT_EQ(window->childWindows().size(), 1u);
  EXPECT_NE(window->childWindows()[0], overlay);
  ASSERT_TRUE(glow(second(), *window, true));
  EXPECT_EQ(window->childWindows().size(), 1u);
  ASSERT_TRUE(glow(first(), *window, false));
  advanceTime(1);
  EXPECT_TRUE(window->childWindows().empty());
}

// Whichever copy switches the glow on, off and on again, in whatever order,
// the window ends with one overlay.
TEST_F(TwoLibraryCopies, KeepOneOverlayWhateverTheOrder) {
  const std::pair<bool, bool> steps[] = {
      {true, true}, {false, false}, {false, true}, {true, true}, {true, true}};
  for (auto [inFirst, on] : steps) {
    ASSERT_TRUE(glow(inFirst ? first() : second(), *window, on));
    advanceTime(1);
  }
  EXPECT_EQ(window->childWindows().size(), 1u);
}
