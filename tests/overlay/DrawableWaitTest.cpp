#include "GlowTest.h"

#include "appkit/NSView.h"
#include "foundation/NSRunLoop.h"
#include "glow/QuorGlowOptions.h"
#include "objc/Methods.h"
#include "testing/MetalTesting.h"

#include <string>
#include <tuple>

using namespace platform::testing;

namespace {
enum class Course { fadedOutAfterResize, parentClosed, parentMiniaturized, parentOrderedOut };

class DrawableWaits : public GlowTest,
                      public ::testing::WithParamInterface<std::tuple<Course, bool>> {
protected:
  void SetUp() override {
    GlowTest::SetUp();
    // A wait that should never happen is counted, not sat through.
    setNextDrawableTimeout(0.05);
  }

  // An animated glow, shown, on a parent with or without a vibrancy backdrop.
  std::shared_ptr<NSWindow> glowingParent() {
    auto parent = makeParent();
    if (std::get<1>(GetParam())) {
      EXPECT_TRUE(frameglass().enableWindowVibrancy(parent->handle()));
    }
    GlowArgs args;
    args.animated = true;
    args.padding = 8;
    EXPECT_TRUE(glowOn(*parent, args));
    advanceTime(kDefaultFade + 0.05);
    return parent;
  }

  // Frames committed over the time given.
  static std::uint64_t framesOver(double seconds) {
    std::uint64_t before = committedCommandBufferCount();
    advanceTime(seconds);
    waitForGPUIdle();
    return committedCommandBufferCount() - before;
  }
};

std::string courseName(const ::testing::TestParamInfo<std::tuple<Course, bool>> &info) {
  static const char *const names[] = {"FadedOutAfterResize", "ParentClosed", "ParentMiniaturized",
                                      "ParentOrderedOut"};
  return std::string(names[static_cast<int>(std::get<0>(info.param))]) +
         (std::get<1>(info.param) ? "OnVibrancy" : "Plain");
}
} // namespace

// Whoever still holds the glow view, as the window server or a pool may,
// it asks for no drawable its window will not give back.
TEST_P(DrawableWaits, NoneWhateverBecomesOfTheGlow) {
  auto parent = glowingParent();
  auto view = glowViewOf(*parent);
  ASSERT_TRUE(view);
  ASSERT_GT(framesOver(0.1), 0u) << "the glow animates";
  switch (std::get<0>(GetParam())) {
  case Course::fadedOutAfterResize:
    parent->setFrame(NSMakeRect(120, 120, 200, 140), true);
    ASSERT_GT(framesOver(0.1), 0u);
    ASSERT_TRUE(callFromHostThread([&] { return glowOff(*parent, 0.25); }));
    EXPECT_GT(framesOver(0.2), 0u) << "it animates while it fades";
    advanceTime(0.1);
    ASSERT_FALSE(overlayOf(*parent)) << "retired once faded";
    EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u) << "the view's timer has stopped";
    EXPECT_EQ(framesOver(0.5), 0u);
    parent->close();
    EXPECT_EQ(framesOver(0.5), 0u);
    break;
  case Course::parentClosed:
    parent->close();
    EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u) << "the view's timer has stopped";
    EXPECT_EQ(framesOver(0.5), 0u);
    break;
  case Course::parentMiniaturized:
    parent->miniaturize(nullptr);
    advanceTime(0.05);
    EXPECT_EQ(framesOver(0.5), 0u);
    parent->deminiaturize(nullptr);
    advanceTime(0.05);
    EXPECT_GT(framesOver(0.1), 0u) << "it animates again once the parent shows";
    break;
  case Course::parentOrderedOut: {
    std::uint64_t before = committedCommandBufferCount();
    // Resized before the window server has told of the change.
    parent->orderOut(nullptr);
    parent->setFrame(NSMakeRect(120, 120, 200, 140), true);
    advanceTime(0.5);
    waitForGPUIdle();
    EXPECT_EQ(committedCommandBufferCount(), before);
    parent->orderFront(nullptr);
    advanceTime(0.05);
    EXPECT_GT(framesOver(0.1), 0u) << "it animates again once the parent shows";
    break;
  }
  }
  EXPECT_EQ(nextDrawableTimeouts(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Courses, DrawableWaits,
    ::testing::Combine(::testing::Values(Course::fadedOutAfterResize, Course::parentClosed,
                                         Course::parentMiniaturized, Course::parentOrderedOut),
                       ::testing::Bool()),
    courseName);

// The view on its own, in a window the window server does not show: its
// timer runs, yet it asks for no drawable until the window shows.
TEST_F(GlowTest, AGlowViewDrawsNothingIntoACoveredWindow) {
  setNextDrawableTimeout(0.05);
  frameglass();
  auto window = makeWindow(NSMakeRect(100, 100, 80, 60), NSWindowStyleMaskBorderless);
  id made = platform::sendMessage<id>(
      platform::sendMessage<id>(reinterpret_cast<id>(NSClassFromString("QuorGlowView")), "alloc"),
      "initWithFrame:", CGRect{{0, 0}, {80, 60}});
  window->setContentView(objc_cast<NSView>(NSObject::fromObject(made)));
  platform::sendMessage(made, "release");
  window->orderFront(nullptr);
  auto cover = makeWindow(NSMakeRect(0, 0, 1000, 1000), NSWindowStyleMaskBorderless);
  cover->orderFront(nullptr);
  runUntilIdle();
  ASSERT_EQ(window->occlusionState() & NSWindowOcclusionStateVisible, 0u);

  QuorGlowOptions options{};
  options.colors[0] = {1, 1, 1, 1};
  options.scale = options.intensity = options.speed = 1;
  options.animated = true;
  QuorGlowGeometry geometry{{{8, 8}, {64, 44}}, 12, 1, CGRectZero};
  std::uint64_t before = committedCommandBufferCount();
  platform::sendMessage(window->contentView()->objcObject(), "setOptions:geometry:", options,
                        geometry);
  advanceTime(0.5);
  waitForGPUIdle();
  EXPECT_EQ(committedCommandBufferCount(), before);

  cover->orderOut(nullptr);
  runUntilIdle();
  advanceTime(0.1);
  waitForGPUIdle();
  EXPECT_GT(committedCommandBufferCount(), before) << "it draws once the window shows";
  EXPECT_EQ(nextDrawableTimeouts(), 0);
}
