#include "foundation/NSRunLoop.h"

#include "ProcessState.h"
#include "appkit/NSView.h"
#include "foundation/NSString.h"
#include "foundation/NSThread.h"
#include "foundation/NSTimer.h"
#include "objc/AutoreleasePool.h"
#include "objc/Methods.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace platform {
const NSRunLoopMode NSDefaultRunLoopMode = "kCFRunLoopDefaultMode";
const NSRunLoopMode NSRunLoopCommonModes = "kCFRunLoopCommonModes";
const NSRunLoopMode NSEventTrackingRunLoopMode = "NSEventTrackingRunLoopMode";
const NSRunLoopMode NSModalPanelRunLoopMode = "NSModalPanelRunLoopMode";
} // namespace platform

// The platform's mode objects.
extern "C" {
extern id const NSDefaultRunLoopMode;
extern id const NSRunLoopCommonModes;
extern id const NSEventTrackingRunLoopMode;
extern id const NSModalPanelRunLoopMode;
id const NSDefaultRunLoopMode = platform::constantString(platform::NSDefaultRunLoopMode);
id const NSRunLoopCommonModes = platform::constantString(platform::NSRunLoopCommonModes);
id const NSEventTrackingRunLoopMode =
    platform::constantString(platform::NSEventTrackingRunLoopMode);
id const NSModalPanelRunLoopMode = platform::constantString(platform::NSModalPanelRunLoopMode);
}

namespace {
const NSRunLoopMode notRunning;
}

std::shared_ptr<NSRunLoop> NSRunLoop::mainRunLoop() {
  auto &loop = platform::state().mainRunLoop;
  if (!loop)
    loop = alloc<NSRunLoop>();
  return loop;
}

std::shared_ptr<NSRunLoop> NSRunLoop::currentRunLoop() {
  if (!NSThread::isMainThread()) {
    std::fprintf(stderr, "NSRunLoop: only the main thread has a run loop here\n");
    std::abort();
  }
  return mainRunLoop();
}

bool NSRunLoop::modeMatches(const NSRunLoopMode &scheduled, const NSRunLoopMode &running) {
  if (scheduled == running)
    return true;
  // The common modes are the default, event-tracking and modal-panel modes.
  return scheduled == platform::NSRunLoopCommonModes &&
         (running == platform::NSDefaultRunLoopMode ||
          running == platform::NSEventTrackingRunLoopMode ||
          running == platform::NSModalPanelRunLoopMode);
}

bool NSRunLoop::drainsMainQueue(const NSRunLoopMode &mode) {
  return modeMatches(platform::NSRunLoopCommonModes, mode);
}

void NSRunLoop::addTimer(const std::shared_ptr<NSTimer> &timer, const NSRunLoopMode &mode) {
  NS_REQUIRES_MAIN_THREAD("-[NSRunLoop addTimer:forMode:]");
  if (!timer || !timer->isValid())
    return;
  for (auto &scheduled : timers_)
    if (scheduled.timer == timer && scheduled.mode == mode)
      return;
  timers_.push_back({timer, mode});
}

void NSRunLoop::dropInvalidTimers() {
  std::erase_if(timers_, [](const ScheduledTimer &s) { return !s.timer->isValid(); });
}

NSDate NSRunLoop::nextTimerDate(const NSRunLoopMode &mode) const {
  NSDate next = NSDate::distantFuture();
  for (auto &scheduled : timers_)
    if (scheduled.timer->isValid() && modeMatches(scheduled.mode, mode))
      next = std::min(next, scheduled.timer->fireDate());
  return next;
}

std::size_t NSRunLoop::timerCount() const {
  return std::count_if(timers_.begin(), timers_.end(),
                       [](const ScheduledTimer &s) { return s.timer->isValid(); });
}

std::vector<std::shared_ptr<NSTimer>> NSRunLoop::scheduledTimers() const {
  std::vector<std::shared_ptr<NSTimer>> valid;
  for (auto &scheduled : timers_)
    if (scheduled.timer->isValid() &&
        std::find(valid.begin(), valid.end(), scheduled.timer) == valid.end())
      valid.push_back(scheduled.timer);
  return valid;
}

bool NSRunLoop::fireDueTimers(const NSRunLoopMode &mode) {
  double now = platform::state().clock.now();
  std::vector<std::shared_ptr<NSTimer>> due;
  for (auto &scheduled : timers_)
    if (scheduled.timer->isValid() && modeMatches(scheduled.mode, mode) &&
        scheduled.timer->fireDate().seconds <= now &&
        std::find(due.begin(), due.end(), scheduled.timer) == due.end())
      due.push_back(scheduled.timer);
  std::sort(due.begin(), due.end(), [](auto &a, auto &b) { return a->fireDate() < b->fireDate(); });
  for (auto &timer : due) {
    if (!timer->isValid())
      continue;
    platform::AutoreleaseScope pool;
    auto outer = std::exchange(firing_, timer);
    timer->fire();
    firing_ = outer;
    if (timer->isValid())
      timer->advanceAfterFiring(now);
  }
  dropInvalidTimers();
  return !due.empty();
}

NSRunLoop::ObserverToken NSRunLoop::addObserver(const NSRunLoopMode &mode, Observer observer) {
  ObserverToken token = nextObserverToken_++;
  observers_.push_back({token, mode, std::move(observer)});
  return token;
}

void NSRunLoop::removeObserver(ObserverToken token) {
  std::erase_if(observers_, [&](auto &o) { return o.token == token; });
}

void NSRunLoop::runObservers(const NSRunLoopMode &mode) {
  std::vector<Observer> matching;
  for (auto &o : observers_)
    if (modeMatches(o.mode, mode))
      matching.push_back(o.observer);
  for (auto &observer : matching) {
    platform::AutoreleaseScope pool;
    observer();
  }
}

std::shared_ptr<NSTimer> platform::timerFiringNow() {
  auto &loop = platform::state().mainRunLoop;
  return loop ? loop->firing_ : nullptr;
}

const NSRunLoopMode &NSRunLoop::currentMode() const {
  return modeStack_.empty() ? notRunning : *modeStack_.back();
}

bool NSRunLoop::runOnePass(const NSRunLoopMode &mode) {
  auto &s = platform::state();
  // Manual time does not move while the GPU works: what it was given has
  // run, and queued its handlers' work, before the pass looks.
  if (s.clock.isManual())
    s.metal.gpu.finishRunnableWork("the main run loop");
  // Each pass drains what it autoreleased, as the platform's run loop does.
  platform::AutoreleaseScope pool;
  modeStack_.push_back(&mode);
  bool handled = drainsMainQueue(mode) && s.mainQueue.drain() > 0;
  handled = fireDueTimers(mode) || handled;
  runObservers(mode);
  platform::commitViewLayers();
  modeStack_.pop_back();
  return handled;
}

bool NSRunLoop::runModeBeforeDate(const NSRunLoopMode &mode, NSDate limit) {
  NS_REQUIRES_MAIN_THREAD("-[NSRunLoop runMode:beforeDate:]");
  auto &clock = platform::state().clock;
  auto &queue = platform::state().mainQueue;
  bool queueWakes = drainsMainQueue(mode);
  for (;;) {
    if (runOnePass(mode) || stopRequested_)
      break;
    double now = clock.now();
    if (now >= limit.seconds)
      break;
    double wakeAt = std::min(nextTimerDate(mode), limit).seconds;
    if (clock.isManual() && !std::isinf(wakeAt)) {
      // In manual time waiting is moving the clock to the next timer or the
      // limit; work a host thread has already queued runs first, and so does
      // what the GPU's handlers queue for the work it was given.
      platform::state().metal.gpu.finishRunnableWork("the main run loop");
      if (!queueWakes || queue.isEmpty())
        clock.setManualNow(wakeAt);
      continue;
    }
    double timeout = std::isinf(wakeAt) ? -1.0 : std::max(0.0, wakeAt - now);
    if (queueWakes)
      queue.waitForWork(timeout);
    else
      queue.waitForWake(timeout);
  }
  bool stopped = stopRequested_;
  stopRequested_ = false;
  return !stopped;
}

void NSRunLoop::runUntilDate(NSDate limit) {
  NS_REQUIRES_MAIN_THREAD("-[NSRunLoop runUntilDate:]");
  auto &clock = platform::state().clock;
  while (clock.now() < limit.seconds && runModeBeforeDate(platform::NSDefaultRunLoopMode, limit)) {
  }
}

void NSRunLoop::stop() {
  stopRequested_ = true;
  platform::state().mainQueue.wake();
}

void NSRunLoop::reset() {
  for (auto &scheduled : timers_)
    scheduled.timer->invalidate();
  timers_.clear();
  observers_.clear();
  modeStack_.clear();
  stopRequested_ = false;
}

NS_IMPLEMENT_CLASS(NSRunLoop, NSObject) {
  using namespace platform;
  classMethod<&NSRunLoop::mainRunLoop>(cls, "mainRunLoop");
  classMethod<&NSRunLoop::currentRunLoop>(cls, "currentRunLoop");
  method<&NSRunLoop::addTimer>(cls, "addTimer:forMode:");
  method<&NSRunLoop::currentMode>(cls, "currentMode");
  method<&NSRunLoop::runModeBeforeDate>(cls, "runMode:beforeDate:");
  method<&NSRunLoop::runUntilDate>(cls, "runUntilDate:");
}
