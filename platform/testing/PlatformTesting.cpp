#include "testing/PlatformTesting.h"

#include "ProcessState.h"
#include "appkit/Animations.h"
#include "appkit/NSApplication.h"
#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "appkit/NSWorkspace.h"
#include "appkit/WindowOcclusion.h"
#include "foundation/NSNotificationCenter.h"
#include "foundation/NSProcessInfo.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <thread>
#include <utility>

namespace platform::testing {

void reset() {
  requireMainThread("platform::testing::reset");
  auto &s = state();
  // What the GPU was given completes, and what its handlers queued runs,
  // before the world it drew into goes.
  s.metal.gpu.setPaused(false);
  while (s.mainQueue.drain() > 0 || s.metal.gpu.finishRunnableWork("platform::testing::reset")) {
  }
  s.mainQueue.reset();
  // Dropping animations may release the last owners of windows and
  // observers, so it happens while those still exist.
  if (s.animations)
    s.animations->reset();
  if (s.mainRunLoop)
    s.mainRunLoop->reset();
  s.windows = WindowList{};
  platform::forgetApplication();
  s.screens.clear();
  s.transactions.clear();
  s.layersToSync.clear();
  s.transactionPresents.clear();
  {
    std::lock_guard lock(s.notificationCenterMutex);
    s.notificationCenter.reset();
  }
  s.faults = Faults{};
  s.settings = SystemSettings{};
  s.windowDisplayObserver = nullptr;
  s.windowShadows.reset();
  s.backdropBlurs.reset();
  s.metal.reset();
  s.clock.useRealTime();
  platform::forgetClassesAddedByTests();
  setSystemVersion(kSystemVersion.majorVersion, kSystemVersion.minorVersion,
                   kSystemVersion.patchVersion);
}

void useManualTime(double start) { state().clock.useManualTime(start); }

void advanceTime(double seconds, const char *mode) {
  requireMainThread("platform::testing::advanceTime");
  auto &clock = state().clock;
  if (!clock.isManual()) {
    std::fprintf(stderr, "advanceTime needs manual time\n");
    std::abort();
  }
  NSDate limit{clock.now() + seconds};
  auto loop = NSRunLoop::mainRunLoop();
  const NSRunLoopMode &runMode = mode ? NSRunLoopMode(mode) : platform::NSDefaultRunLoopMode;
  while (clock.now() < limit.seconds)
    loop->runModeBeforeDate(runMode, limit);
  loop->runOnePass(runMode);
  state().metal.gpu.finishRunnableWork("platform::testing::advanceTime");
}

namespace {
// Runs passes until done() holds; between passes with nothing to do it
// waits for work, a wake, or at most poll seconds (none: until the bound).
void runMainLoop(const std::function<bool()> &done, const char *caller, const char *what,
                 double poll) {
  using namespace std::chrono;
  auto deadline = steady_clock::now() + seconds(60);
  auto loop = NSRunLoop::mainRunLoop();
  const NSRunLoopMode mode =
      loop->currentMode().empty() ? platform::NSDefaultRunLoopMode : loop->currentMode();
  while (!done()) {
    auto left = deadline - steady_clock::now();
    if (left <= steady_clock::duration::zero()) {
      std::fprintf(stderr, "%s: gave up waiting for %s\n", caller, what);
      std::abort();
    }
    // Asked again after the pass: a wake the pass took must not be waited for.
    if (!loop->runOnePass(mode) && !done())
      state().mainQueue.waitForWork(std::min(poll, duration<double>(left).count()));
  }
}
} // namespace

void runMainLoopUntil(const std::function<bool()> &done, const char *what) {
  requireMainThread("platform::testing::runMainLoopUntil");
  runMainLoop(done, "runMainLoopUntil", what, 0.01);
}

void runOnThreadWhileMainLoopRuns(const std::function<void()> &work, const char *what) {
  requireMainThread("platform::testing::runOnThreadWhileMainLoopRuns");
  std::atomic<bool> done{false};
  std::thread thread([&] {
    work();
    done = true;
    state().mainQueue.wake();
  });
  runMainLoop([&] { return done.load(); }, "runOnThreadWhileMainLoopRuns", what,
              std::numeric_limits<double>::infinity());
  thread.join();
}

void runUntilIdle() {
  requireMainThread("platform::testing::runUntilIdle");
  auto loop = NSRunLoop::mainRunLoop();
  constexpr int kBound = 100000;
  auto &gpu = state().metal.gpu;
  for (int pass = 0; loop->runOnePass(platform::NSDefaultRunLoopMode) ||
                     gpu.finishRunnableWork("platform::testing::runUntilIdle");
       ++pass)
    if (pass == kBound) {
      std::fprintf(stderr, "runUntilIdle: work keeps arriving after %d passes\n", kBound);
      std::abort();
    }
}

std::size_t windowListEntryCount() { return state().windows.all.size(); }

std::size_t liveObjectCount() { return NSObject::liveCount(); }

void setNextWindowNumber(std::int64_t base) { state().windows.nextNumber = base; }

void reuseWindowNumber(NSWindow &closed) {
  requireMainThread("platform::testing::reuseWindowNumber");
  if (closed.isVisible() || closed.windowNumber() <= 0) {
    std::fprintf(stderr, "reuseWindowNumber: window %lld is on screen or has no number\n",
                 static_cast<long long>(closed.windowNumber()));
    std::abort();
  }
  state().windows.reusedNumber = closed.windowNumber_;
  closed.windowNumber_ = kNoWindowDeviceNumber;
}

std::shared_ptr<NSScreen> addScreen(CGRect frame, CGRect visibleFrame, CGFloat scale) {
  NSScreen::screens();
  auto screen = alloc<NSScreen>(frame, visibleFrame, scale);
  state().screens.push_back(screen);
  return screen;
}

namespace {
// The windows whose backing scale a change of the screens changes.
std::vector<std::shared_ptr<NSWindow>> windowsRescaledBy(const std::function<void()> &change) {
  std::vector<std::pair<std::shared_ptr<NSWindow>, CGFloat>> before;
  for (auto &weak : state().windows.all)
    if (auto window = weak.lock())
      before.emplace_back(window, window->backingScaleFactor());
  change();
  std::vector<std::shared_ptr<NSWindow>> rescaled;
  for (auto &[window, scale] : before)
    if (window->backingScaleFactor() != scale)
      rescaled.push_back(window);
  return rescaled;
}
} // namespace

void setScreens(const std::vector<ScreenSetup> &screens) {
  requireMainThread("platform::testing::setScreens");
  auto rescaled = windowsRescaledBy([&] {
    auto &list = state().screens;
    list.clear();
    for (auto &setup : screens) {
      CGRect visible = setup.frame;
      visible.size.height -= kMenuBarHeight;
      if (list.empty()) {
        visible.origin.y += kDockHeight;
        visible.size.height -= kDockHeight;
      }
      list.push_back(alloc<NSScreen>(setup.frame, visible, setup.scale));
    }
  });
  for (auto &window : rescaled)
    window->backingPropertiesDidChange();
}

void setBackingScaleFactor(NSScreen &screen, CGFloat scale) {
  requireMainThread("platform::testing::setBackingScaleFactor");
  auto rescaled = windowsRescaledBy([&] { screen.scale_ = scale; });
  for (auto &window : rescaled)
    window->backingPropertiesDidChange();
}

void setRefreshRate(NSScreen &screen, NSInteger framesPerSecond) {
  requireMainThread("platform::testing::setRefreshRate");
  screen.framesPerSecond_ = framesPerSecond > 0 ? framesPerSecond : 60;
}

void setDisplayMetalDevice(NSScreen &screen, std::size_t device) {
  requireMainThread("platform::testing::setDisplayMetalDevice");
  screen.metalDevice_ = device;
}

void setOcclusionNotificationDelay(double seconds) {
  requireMainThread("platform::testing::setOcclusionNotificationDelay");
  state().windows.occlusionNotificationDelay = seconds;
}

void setMetalDeviceAvailable(bool available) { state().faults.noMetalDevice = !available; }

void setWebViewsRespondToInspectable(bool respond) {
  state().faults.webViewsLackInspectable = !respond;
}

void setNilStructResultPoisoned(bool poisoned) {
  state().faults.nilStructResultPoisoned = poisoned;
}

void setWindowDisplayObserver(std::function<void(NSWindow &)> observer) {
  requireMainThread("platform::testing::setWindowDisplayObserver");
  state().windowDisplayObserver = std::move(observer);
}

void setSystemAppearanceDark(bool dark) {
  requireMainThread("platform::testing::setSystemAppearanceDark");
  state().settings.darkAppearance = dark;
}

void setReduceMotion(bool reduce) {
  requireMainThread("platform::testing::setReduceMotion");
  if (std::exchange(state().settings.reduceMotion, reduce) == reduce)
    return;
  auto workspace = NSWorkspace::sharedWorkspace();
  workspace->notificationCenter()->postNotificationName(
      platform::NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification, workspace);
}

void setLowPowerMode(bool on) {
  requireMainThread("platform::testing::setLowPowerMode");
  if (std::exchange(state().settings.lowPowerMode, on) == on)
    return;
  NSNotificationCenter::defaultCenter()->postNotificationName(
      platform::NSProcessInfoPowerStateDidChangeNotification, NSProcessInfo::processInfo());
}

void setReplacedAnimationCompletion(ReplacedAnimationCompletion model) {
  state().faults.replacedAnimationCompletion = model;
}

void setTransparentWindowsOccluded(bool occluded) {
  requireMainThread("platform::testing::setTransparentWindowsOccluded");
  state().faults.transparentWindowsOccluded = occluded;
  platform::windowGeometryChanged();
}

void registerClass(Class cls) {
  objc_registerClassPair(cls);
  platform::markAddedByTest(cls);
}

} // namespace platform::testing
