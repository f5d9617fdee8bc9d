#include "PlatformTest.h"

#include "foundation/NSRunLoop.h"
#include "foundation/NSTimer.h"
#include "quartzcore/CACurrentMediaTime.h"

#include <string>
#include <vector>

using RunLoop = PlatformTest;

TEST_F(RunLoop, ManualTimeMovesOnlyWhenAdvanced) {
  double start = CACurrentMediaTime();
  EXPECT_EQ(CACurrentMediaTime(), start);
  platform::testing::advanceTime(0.32);
  EXPECT_DOUBLE_EQ(CACurrentMediaTime(), start + 0.32);
}

TEST_F(RunLoop, RepeatingTimerFiresAtEachIntervalAtItsOwnMoment) {
  std::vector<double> firings;
  auto timer = NSTimer::timerWithTimeInterval(
      0.25, true, [&](NSTimer &) { firings.push_back(CACurrentMediaTime()); });
  double start = CACurrentMediaTime();
  NSRunLoop::mainRunLoop()->addTimer(timer, platform::NSDefaultRunLoopMode);
  platform::testing::advanceTime(1.0);
  ASSERT_EQ(firings.size(), 4u);
  for (std::size_t i = 0; i < firings.size(); ++i)
    EXPECT_DOUBLE_EQ(firings[i], start + 0.25 * double(i + 1));
}

TEST_F(RunLoop, LateRepeatingTimerSkipsTheIntervalsItMissed) {
  int firings = 0;
  auto timer = NSTimer::timerWithTimeInterval(0.1, true, [&](NSTimer &) { ++firings; });
  double start = CACurrentMediaTime();
  NSRunLoop::mainRunLoop()->addTimer(timer, platform::NSDefaultRunLoopMode);
  // Move the clock without running the loop, as a blocked main thread would.
  platform::testing::useManualTime(start + 0.55);
  NSRunLoop::mainRunLoop()->runOnePass(platform::NSDefaultRunLoopMode);
  EXPECT_EQ(firings, 1);
  EXPECT_NEAR(timer->fireDate().seconds, start + 0.6, 1e-9);
}

TEST_F(RunLoop, InvalidatedAndOneShotTimersStop) {
  int repeating = 0, once = 0;
  auto loop = NSRunLoop::mainRunLoop();
  auto a = NSTimer::timerWithTimeInterval(0.1, true, [&](NSTimer &t) {
    if (++repeating == 2)
      t.invalidate();
  });
  auto b = NSTimer::timerWithTimeInterval(0.1, false, [&](NSTimer &) { ++once; });
  loop->addTimer(a, platform::NSDefaultRunLoopMode);
  loop->addTimer(b, platform::NSDefaultRunLoopMode);
  platform::testing::advanceTime(1.0);
  EXPECT_EQ(repeating, 2);
  EXPECT_EQ(once, 1);
  EXPECT_FALSE(a->isValid());
  EXPECT_FALSE(b->isValid());
  EXPECT_EQ(loop->timerCount(), 0u);
}

struct ModeCase {
  const char *scheduledIn;
  const char *runningIn;
  bool fires;
};

class RunLoopModes : public PlatformTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(RunLoopModes, TimerFiresOnlyInMatchingModes) {
  const auto &c = GetParam();
  int firings = 0;
  auto timer = NSTimer::timerWithTimeInterval(0.1, false, [&](NSTimer &) { ++firings; });
  NSRunLoop::mainRunLoop()->addTimer(timer, c.scheduledIn);
  platform::testing::advanceTime(0.5, c.runningIn);
  EXPECT_EQ(firings, c.fires ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, RunLoopModes,
    ::testing::Values(ModeCase{"kCFRunLoopDefaultMode", "kCFRunLoopDefaultMode", true},
                      ModeCase{"kCFRunLoopDefaultMode", "NSEventTrackingRunLoopMode", false},
                      ModeCase{"kCFRunLoopCommonModes", "NSEventTrackingRunLoopMode", true},
                      ModeCase{"kCFRunLoopCommonModes", "kCFRunLoopDefaultMode", true},
                      ModeCase{"NSEventTrackingRunLoopMode", "kCFRunLoopDefaultMode", false}));

TEST_F(RunLoop, CurrentModeIsTheModeOfTheRunningPass) {
  NSRunLoopMode seen;
  auto loop = NSRunLoop::mainRunLoop();
  EXPECT_EQ(loop->currentMode(), "");
  loop->addTimer(
      NSTimer::timerWithTimeInterval(0.1, false, [&](NSTimer &) { seen = loop->currentMode(); }),
      platform::NSRunLoopCommonModes);
  platform::testing::advanceTime(0.2, "NSEventTrackingRunLoopMode");
  EXPECT_EQ(seen, platform::NSEventTrackingRunLoopMode);
}

TEST_F(RunLoop, ApplicationRunsUntilStopped) {
  int turns = 0;
  platform::dispatchAsync(dispatch_get_main_queue(), [&] { ++turns; });
  platform::dispatchAsync(dispatch_get_main_queue(), [&] {
    ++turns;
    platform::NSApp->stop(nullptr);
  });
  platform::NSApp->run();
  EXPECT_EQ(turns, 2);
  EXPECT_FALSE(platform::NSApp->isRunning());
}

TEST_F(RunLoop, ListsItsValidTimersOnceEach) {
  auto loop = NSRunLoop::mainRunLoop();
  auto a = NSTimer::timerWithTimeInterval(0.1, true, [](NSTimer &) {});
  auto b = NSTimer::timerWithTimeInterval(0.1, true, [](NSTimer &) {});
  loop->addTimer(a, platform::NSDefaultRunLoopMode);
  loop->addTimer(a, platform::NSEventTrackingRunLoopMode);
  loop->addTimer(b, platform::NSRunLoopCommonModes);
  EXPECT_EQ(loop->scheduledTimers(), (std::vector<std::shared_ptr<NSTimer>>{a, b}));
  a->invalidate();
  EXPECT_EQ(loop->scheduledTimers(), (std::vector<std::shared_ptr<NSTimer>>{b}));
}

namespace {
// An object whose only owner is the innermost autorelease pool.
std::weak_ptr<NSObject> autoreleasedObject() {
  auto object = alloc<NSObject>();
  object->retain();
  object->autorelease();
  return object;
}
} // namespace

TEST_F(RunLoop, EachPieceOfMainThreadWorkReleasesWhatItAutoreleased) {
  std::weak_ptr<NSObject> fromSync;
  bool goneWhenSyncReturned = false;
  runOnHostThread([&] {
    platform::dispatchSync(dispatch_get_main_queue(), [&] { fromSync = autoreleasedObject(); });
    goneWhenSyncReturned = fromSync.expired();
  });
  EXPECT_TRUE(goneWhenSyncReturned);

  // Every piece finds what the pieces before it in the same pass made gone.
  std::vector<std::string> ran;
  std::vector<std::weak_ptr<NSObject>> made;
  int foundAlive = 0;
  auto work = [&](const char *what) {
    ran.push_back(what);
    for (auto &object : made)
      foundAlive += !object.expired();
    made.push_back(autoreleasedObject());
  };
  auto loop = NSRunLoop::mainRunLoop();
  platform::dispatchAsync(dispatch_get_main_queue(), [&] { work("async"); });
  auto timer = NSTimer::timerWithTimeInterval(0.1, false, [&](NSTimer &) { work("timer"); });
  loop->addTimer(timer, platform::NSDefaultRunLoopMode);
  auto observer = loop->addObserver(platform::NSDefaultRunLoopMode, [&] { work("observer"); });
  loop->runOnePass(platform::NSDefaultRunLoopMode);
  platform::testing::useManualTime(CACurrentMediaTime() + 0.1);
  loop->runOnePass(platform::NSDefaultRunLoopMode);
  loop->removeObserver(observer);
  EXPECT_EQ(ran, (std::vector<std::string>{"async", "observer", "timer", "observer"}));
  EXPECT_EQ(foundAlive, 0);
  EXPECT_TRUE(made.back().expired());
}

TEST_F(RunLoop, TheMainQueueRunsOnlyInTheCommonModes) {
  std::vector<std::string> ran;
  auto loop = NSRunLoop::mainRunLoop();
  loop->addTimer(
      NSTimer::timerWithTimeInterval(0.1, false, [&](NSTimer &) { ran.push_back("timer"); }),
      "PrivateMode");
  platform::dispatchAsync(dispatch_get_main_queue(), [&] { ran.push_back("queued"); });
  platform::testing::advanceTime(0.2, "PrivateMode");
  EXPECT_EQ(ran, std::vector<std::string>{"timer"});
  for (const char *mode :
       {"NSEventTrackingRunLoopMode", "NSModalPanelRunLoopMode", "kCFRunLoopDefaultMode"}) {
    ran.clear();
    platform::testing::advanceTime(0, mode);
    EXPECT_EQ(ran, std::vector<std::string>{"queued"}) << mode;
    platform::dispatchAsync(dispatch_get_main_queue(), [&] { ran.push_back("queued"); });
  }
  platform::testing::runUntilIdle();
}
