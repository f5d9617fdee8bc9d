#include "GlowTest.h"

#include "appkit/NSScreen.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSTimer.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/Defaults.h"
#include "testing/MetalTesting.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <limits>
#include <string>

using namespace platform::testing;

namespace {
constexpr double kTick = 1.0 / 60;
constexpr float kTimeTolerance = 1e-5f;

// The uniform block of each frame drawn since the last call.
class DrawnFrames {
public:
  // The animation time of each new frame.
  std::vector<float> newTimes() {
    std::vector<float> times;
    auto buffers = committedCommandBuffers();
    std::uint64_t count = committedCommandBufferCount();
    // The record keeps the newest buffers: the first kept is number first.
    std::uint64_t first = count - buffers.size();
    EXPECT_GE(seen_, first) << "more frames were drawn than the record keeps";
    for (std::uint64_t i = std::max(seen_, first); i < count; ++i)
      for (auto &command : buffers[i - first])
        if (command.kind == RecordedCommand::Kind::setFragmentBytes && command.index == 0) {
          float time;
          std::memcpy(&time, command.bytes.data() + 40, sizeof time);
          times.push_back(time);
        }
    seen_ = count;
    return times;
  }

private:
  std::uint64_t seen_ = 0;
};

// The glow view's redraw timer: the only timer once the fade is over.
std::shared_ptr<NSTimer> redrawTimer() {
  auto timers = NSRunLoop::mainRunLoop()->scheduledTimers();
  return timers.size() == 1 ? timers.front() : nullptr;
}

class AnimationTime : public GlowTest {
protected:
  // A small animated glow, its fade-in over, run to its 20th tick.
  std::shared_ptr<NSWindow> animatedGlow(double speed = 1) {
    auto parent = makeParent(NSMakeRect(100, 100, 60, 40));
    args.animated = true;
    args.speed = speed;
    args.padding = 8;
    EXPECT_TRUE(glowOn(*parent, args));
    advanceTime(20 * kTick + 1e-6);
    lastTime = frames.newTimes().back();
    return parent;
  }

  GlowArgs args;
  DrawnFrames frames;
  float lastTime = 0;
};

struct SpeedCase {
  double speed;
  double perTick;
};

class AnimationSpeeds : public AnimationTime, public ::testing::WithParamInterface<SpeedCase> {};
} // namespace

TEST_P(AnimationSpeeds, EveryTickRedrawsAndAdvancesTheTimeBySpeed) {
  animatedGlow(GetParam().speed);
  // The first frame shows the animation where it starts.
  EXPECT_NEAR(lastTime, 19 * GetParam().perTick, 20 * kTimeTolerance);
  advanceTime(6 * kTick);
  auto times = frames.newTimes();
  // A glow that stands still draws at 30 frames a second.
  ASSERT_EQ(times.size(), GetParam().perTick > 0 ? 6u : 3u) << "one frame per tick";
  for (float time : times) {
    EXPECT_NEAR(time - lastTime, GetParam().perTick, kTimeTolerance);
    lastTime = time;
  }
}

INSTANTIATE_TEST_SUITE_P(Speeds, AnimationSpeeds,
                         ::testing::Values(SpeedCase{1, kTick}, SpeedCase{2.5, 2.5 * kTick},
                                           SpeedCase{0, 0}, SpeedCase{-1, 0}));

TEST_F(AnimationTime, AStepIsTheDisplaysTimeUpToTwelveHundredths) {
  animatedGlow(2);
  auto timer = redrawTimer();
  ASSERT_NE(timer, nullptr);

  // A stalled main thread: five seconds pass before the next tick.
  useManualTime(CACurrentMediaTime() + 5);
  NSRunLoop::mainRunLoop()->runOnePass(platform::NSDefaultRunLoopMode);
  auto afterStall = frames.newTimes();
  ASSERT_EQ(afterStall.size(), 1u);
  EXPECT_NEAR(afterStall.back() - lastTime, 0.12 * 2, kTimeTolerance);

  // The refresh after, whose frame the GPU has finished meanwhile.
  runUntilIdle();
  advanceTime(kTick);
  EXPECT_NEAR(frames.newTimes().back() - afterStall.back(), 2 * kTick, kTimeTolerance);
}

TEST_F(AnimationTime, OptionChangesKeepTheTimerAndItsLastTick) {
  auto parent = animatedGlow();
  auto timer = redrawTimer();
  ASSERT_NE(timer, nullptr);
  advanceTime(kTick / 2);
  args.intensity = 0.5;
  ASSERT_TRUE(glowOn(*parent, args));
  EXPECT_TRUE(frames.newTimes().empty()) << "drawn at the display's next refresh";
  auto timers = NSRunLoop::mainRunLoop()->scheduledTimers();
  EXPECT_NE(std::find(timers.begin(), timers.end(), timer), timers.end());
  advanceTime(kTick / 2);
  auto times = frames.newTimes();
  ASSERT_EQ(times.size(), 1u) << "one frame for the refresh and the change";
  EXPECT_NEAR(times.front() - lastTime, kTick, kTimeTolerance)
      << "the step is still measured from the refresh before the change";
}

TEST_F(AnimationTime, AStillGlowKeepsItsTimeAndResumesWithoutAJump) {
  auto parent = animatedGlow();
  args.animated = false;
  ASSERT_TRUE(glowOn(*parent, args));
  advanceTime(kTick);
  EXPECT_EQ(frames.newTimes(), std::vector<float>{lastTime});
  advanceTime(5);
  EXPECT_TRUE(frames.newTimes().empty()) << "no timer, no frames";

  args.animated = true;
  ASSERT_TRUE(glowOn(*parent, args));
  advanceTime(2 * kTick + 1e-6);
  auto resumed = frames.newTimes();
  ASSERT_EQ(resumed.size(), 2u);
  EXPECT_EQ(resumed.front(), lastTime) << "it goes on where it stopped";
  EXPECT_NEAR(resumed.back() - lastTime, kTick, kTimeTolerance)
      << "the first step is measured from the restart";
}

// The main thread never waits for the GPU: with the GPU behind, one frame is
// in flight, the refreshes meanwhile draw nothing but move the animation on,
// and the refresh after it completes draws at the latest time.
TEST_F(AnimationTime, KeepsOneFrameInFlightWhileTheGPUIsBehind) {
  auto parent = animatedGlow();
  auto metal = metalLayerOf(*parent);
  int shown = lastPresentedPixels(*metal).presentCount;
  setGPUPaused(true);
  advanceTime(30 * kTick + 1e-6);
  auto times = frames.newTimes();
  ASSERT_EQ(times.size(), 1u);
  EXPECT_NEAR(times.front() - lastTime, kTick, kTimeTolerance);
  EXPECT_EQ(lastPresentedPixels(*metal).presentCount, shown);

  setGPUPaused(false);
  runUntilIdle();
  EXPECT_TRUE(frames.newTimes().empty());
  advanceTime(kTick);
  times = frames.newTimes();
  ASSERT_EQ(times.size(), 1u) << "the refreshes meanwhile make one frame";
  EXPECT_NEAR(times.front() - lastTime, 31 * kTick, 31 * kTimeTolerance);
  EXPECT_EQ(lastPresentedPixels(*metal).presentCount, shown + 2);
}

// A frame the GPU cannot encode is skipped; the next tick draws again.
TEST_F(AnimationTime, AFrameWithoutARenderEncoderIsSkippedAndTheNextIsDrawn) {
  auto parent = animatedGlow();
  auto metal = metalLayerOf(*parent);
  int shown = lastPresentedPixels(*metal).presentCount;
  refuseNextRenderEncoder();
  advanceTime(kTick);
  EXPECT_TRUE(frames.newTimes().empty());
  EXPECT_EQ(lastPresentedPixels(*metal).presentCount, shown);
  advanceTime(3 * kTick);
  auto times = frames.newTimes();
  ASSERT_EQ(times.size(), 3u) << "a frame for every tick after the skipped one";
  EXPECT_NEAR(times.back() - lastTime, 4 * kTick, kTimeTolerance);
  EXPECT_EQ(lastPresentedPixels(*metal).presentCount, shown + 3);
}

TEST_F(AnimationTime, KeepsAnimatingWhileTheParentIsDragged) {
  auto parent = animatedGlow();
  auto overlay = overlayOf(*parent);
  for (int step = 1; step <= 30; ++step) {
    {
      // Each move is an event of the drag, with the pool events run in.
      platform::AutoreleaseScope pool;
      parent->setFrameOrigin(NSMakePoint(100 + 4 * step, 100 + step));
    }
    advanceTime(kTick, "NSEventTrackingRunLoopMode");
  }
  auto times = frames.newTimes();
  EXPECT_EQ(times.size(), 30u) << "a frame at each refresh, however many moves";
  EXPECT_NEAR(times.back() - lastTime, 30 * kTick, 30 * kTimeTolerance);
  EXPECT_EQ(overlay->frame().origin, NSMakePoint(210, 120));
}

namespace {
using Windows = std::vector<std::shared_ptr<NSWindow>>;

struct HidingCase {
  const char *name;
  // Takes the glow out of sight, and brings it back.
  std::function<void(NSWindow &parent, Windows &covers)> hide, show;
};

void PrintTo(const HidingCase &c, std::ostream *os) { *os << c.name; }

// An opaque window in front of everything else.
std::shared_ptr<NSWindow> coverAt(NSRect frame) {
  auto cover = alloc<NSWindow>()->initWithContentRect(frame, NSWindowStyleMaskBorderless,
                                                      NSBackingStoreBuffered, false);
  cover->orderFront(nullptr);
  return cover;
}

// An opaque window over the parent and all of its glow.
std::shared_ptr<NSWindow> coverOver(const NSWindow &parent) {
  return coverAt(CGRectInset(parent.frame(), -200, -200));
}

void toggleFullScreen(NSWindow &parent) {
  parent.toggleFullScreen(nullptr);
  advanceTime(kFullScreenTransitionDuration);
}

const HidingCase kHidingCases[] = {
    {"Covered", [](NSWindow &parent, auto &covers) { covers = {coverOver(parent)}; },
     [](NSWindow &, auto &covers) { covers.front()->orderOut(nullptr); }},
    {"Miniaturized",
     [](NSWindow &parent, auto &) {
       parent.miniaturize(nullptr);
       advanceTime(kMiniaturizeDuration);
     },
     [](NSWindow &parent, auto &) { parent.deminiaturize(nullptr); }},
    // The parent fills the screen in front of its glow.
    {"FullScreen", [](NSWindow &parent, auto &) { toggleFullScreen(parent); },
     [](NSWindow &parent, auto &) { toggleFullScreen(parent); }},
    // Four windows cover all of the glow and leave the middle of the parent
    // in sight.
    {"OnlyTheGlowCovered",
     [](NSWindow &parent, auto &covers) {
       NSRect seen = CGRectInset(parent.frame(), 5, 5);
       covers = {coverAt(NSMakeRect(0, 0, CGRectGetMinX(seen), 1000)),
                 coverAt(NSMakeRect(CGRectGetMaxX(seen), 0, 1000, 1000)),
                 coverAt(NSMakeRect(0, 0, 1000, CGRectGetMinY(seen))),
                 coverAt(NSMakeRect(0, CGRectGetMaxY(seen), 1000, 1000))};
     },
     [](NSWindow &, auto &covers) {
       for (auto &cover : covers)
         cover->orderOut(nullptr);
     }},
};

class HiddenGlow : public AnimationTime, public ::testing::WithParamInterface<HidingCase> {};
} // namespace

// A Mac stops compositing a glow nobody sees and no longer hands back its
// drawables: the glow stops asking for them.
TEST_P(HiddenGlow, StopsTheTimerAndDrawsNothingThenGoesOnWhereItLeftOff) {
  auto parent = animatedGlow();
  auto overlay = overlayOf(*parent);
  Windows covers;
  GetParam().hide(*parent, covers);
  runUntilIdle();
  ASSERT_EQ(overlay->occlusionState() & NSWindowOcclusionStateVisible, 0u);
  frames.newTimes();
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u) << "no redraw timer";
  advanceTime(1);
  args.intensity = 0.5;
  ASSERT_TRUE(glowOn(*parent, args)) << "a refit meanwhile";
  advanceTime(2);
  EXPECT_TRUE(frames.newTimes().empty()) << "no frames while nobody sees the glow";

  GetParam().show(*parent, covers);
  runUntilIdle();
  ASSERT_NE(overlay->occlusionState() & NSWindowOcclusionStateVisible, 0u);
  advanceTime(3 * kTick + 1e-6);
  auto times = frames.newTimes();
  ASSERT_FALSE(times.empty());
  EXPECT_NEAR(times.back() - lastTime, 2 * kTick, kTimeTolerance)
      << "the first frame where it stopped, not the hidden seconds, then a step a refresh";
}

INSTANTIATE_TEST_SUITE_P(Ways, HiddenGlow, ::testing::ValuesIn(kHidingCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AnimationTime, AGlowSwitchedOnWhileItsParentIsCoveredWaitsUntilItShows) {
  auto parent = makeParent(NSMakeRect(100, 100, 60, 40));
  auto cover = coverOver(*parent);
  runUntilIdle();
  ASSERT_EQ(parent->occlusionState() & NSWindowOcclusionStateVisible, 0u);
  args.animated = true;
  args.padding = 8;
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent, args); }));
  advanceTime(1);
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u);
  EXPECT_TRUE(frames.newTimes().empty());

  cover->orderOut(nullptr);
  runUntilIdle();
  advanceTime(2 * kTick + 1e-6);
  auto times = frames.newTimes();
  ASSERT_FALSE(times.empty());
  EXPECT_EQ(times.front(), 0) << "the animation starts as it shows";
  EXPECT_NEAR(times.back(), kTick * double(times.size() - 1), kTimeTolerance);
}

// Its outline still shows, yet with the parent out of sight the glow stands
// still: a refit draws nothing either.
TEST_F(AnimationTime, AGlowAroundACoveredParentDrawsNothingWhenRefitted) {
  auto parent = animatedGlow();
  auto overlay = overlayOf(*parent);
  auto cover = coverAt(parent->frame());
  runUntilIdle();
  ASSERT_EQ(parent->occlusionState() & NSWindowOcclusionStateVisible, 0u);
  ASSERT_NE(overlay->occlusionState() & NSWindowOcclusionStateVisible, 0u);
  frames.newTimes();
  args.intensity = 0.5;
  ASSERT_TRUE(glowOn(*parent, args));
  advanceTime(1);
  EXPECT_TRUE(frames.newTimes().empty());
}

// Where the window server counts a window at alpha 0 as occluded, the
// overlay is so as it is made; its fade-in shows it, and the glow starts.
TEST_F(AnimationTime, AGlowWhoseOverlayIsOccludedAtAlphaZeroStartsAsItFadesIn) {
  setTransparentWindowsOccluded(true);
  auto parent = makeParent(NSMakeRect(100, 100, 60, 40));
  args.animated = true;
  args.padding = 8;
  args.fadeIn = 0.2;
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent, args); }));
  advanceTime(0.3);
  auto overlay = overlayOf(*parent);
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->alphaValue(), 1);
  EXPECT_NE(overlay->occlusionState() & NSWindowOcclusionStateVisible, 0u);
  EXPECT_FALSE(frames.newTimes().empty());
  advanceTime(3 * kTick + 1e-6);
  EXPECT_EQ(frames.newTimes().size(), 3u) << "animating";
}

class RefreshRates : public AnimationTime, public ::testing::WithParamInterface<int> {};

// Paced by the display: a frame at each refresh, and the animation moved by
// the display's time, so it runs as fast at either rate.
TEST_P(RefreshRates, AFrameAtEachRefreshMovedByTheDisplaysTime) {
  const int rate = GetParam();
  setRefreshRate(*NSScreen::mainScreen(), rate);
  animatedGlow();
  std::vector<float> times;
  // In quarters, as the record keeps the newest 64 frames.
  for (int quarter = 0; quarter < 4; ++quarter) {
    advanceTime(0.25);
    auto more = frames.newTimes();
    times.insert(times.end(), more.begin(), more.end());
  }
  EXPECT_NEAR(double(times.size()), rate, 1) << "frames a second";
  for (std::size_t i = 1; i < times.size(); ++i)
    ASSERT_NEAR(times[i] - times[i - 1], 1.0 / rate, kTimeTolerance) << i;
  EXPECT_NEAR(times.back() - lastTime, 1, 2.0 / rate) << "a second of animation a second";
}

INSTANTIATE_TEST_SUITE_P(Displays, RefreshRates, ::testing::Values(60, 120));

namespace {
struct KindCase {
  const char *name;
  bool reduceMotion, lowPower;
  double speed, activity;
  int framesASecond;
};
void PrintTo(const KindCase &c, std::ostream *os) { *os << c.name; }
class KindSettings : public AnimationTime, public ::testing::WithParamInterface<KindCase> {};
} // namespace

// Reduce Motion stands the glow still; Low Power Mode and an animation that
// barely moves draw it at 30 frames a second, whichever the display's rate.
TEST_P(KindSettings, DecideTheGlowsRate) {
  const KindCase &c = GetParam();
  setRefreshRate(*NSScreen::mainScreen(), 120);
  setReduceMotion(c.reduceMotion);
  setLowPowerMode(c.lowPower);
  auto parent = makeParent(NSMakeRect(100, 100, 60, 40));
  args.animated = true;
  args.speed = c.speed;
  args.activity = c.activity;
  args.padding = 8;
  args.fadeIn = 0.3;
  ASSERT_TRUE(glowOn(*parent, args));
  if (c.reduceMotion) {
    EXPECT_EQ(overlayOf(*parent)->alphaValue(), 1) << "shown without a fade";
  }
  advanceTime(0.5);
  frames.newTimes();
  std::vector<float> times;
  for (int quarter = 0; quarter < 4; ++quarter) {
    advanceTime(0.25);
    auto more = frames.newTimes();
    times.insert(times.end(), more.begin(), more.end());
  }
  EXPECT_NEAR(double(times.size()), c.framesASecond, 1);
  EXPECT_GT(lastPresentedPixels(*metalLayerOf(*parent)).presentCount, 0) << "drawn at least once";
  EXPECT_EQ(displayLinkFramesPerSecond(*metalLayerOf(*parent)), c.framesASecond);
}

INSTANTIATE_TEST_SUITE_P(Settings, KindSettings,
                         ::testing::Values(KindCase{"Animated", false, false, 1, 0.5, 120},
                                           KindCase{"ReduceMotion", true, false, 1, 0.5, 0},
                                           KindCase{"LowPowerMode", false, true, 1, 0.5, 30},
                                           KindCase{"BarelyMoving", false, false, 0.2, 0.3, 30}),
                         [](const auto &info) { return std::string(info.param.name); });

// Switched while the glow animates, Reduce Motion stops it in one still
// frame where it stands, and lets it go on from there once off.
TEST_F(AnimationTime, FollowsReduceMotionAsItIsSwitched) {
  animatedGlow();
  setReduceMotion(true);
  advanceTime(kTick);
  EXPECT_EQ(frames.newTimes(), std::vector<float>{lastTime}) << "one still frame";
  advanceTime(1);
  EXPECT_TRUE(frames.newTimes().empty());
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u);
  setReduceMotion(false);
  advanceTime(3 * kTick + 1e-6);
  auto times = frames.newTimes();
  ASSERT_EQ(times.size(), 3u);
  EXPECT_NEAR(times.back() - times.front(), 2 * kTick, kTimeTolerance);
}

// Low Power Mode, switched on and off, halves the glow's rate and restores it.
TEST_F(AnimationTime, FollowsLowPowerModeAsItIsSwitched) {
  auto parent = animatedGlow();
  auto metal = metalLayerOf(*parent);
  EXPECT_EQ(displayLinkFramesPerSecond(*metal), 60);
  setLowPowerMode(true);
  EXPECT_EQ(displayLinkFramesPerSecond(*metal), 30);
  advanceTime(0.5 + 1e-6);
  EXPECT_NEAR(double(frames.newTimes().size()), 15, 1);
  setLowPowerMode(false);
  EXPECT_EQ(displayLinkFramesPerSecond(*metal), 60);
}
