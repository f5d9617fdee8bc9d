#include "appkit/Animations.h"

#include "ProcessState.h"
#include "appkit/NSAnimationContext.h"
#include "appkit/NSWindow.h"
#include "dispatch/DispatchCallables.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSTimer.h"
#include "quartzcore/CAMediaTimingFunction.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
constexpr double kStepInterval = 1.0 / 60;
// Times summed step by step land a rounding error short of a sum taken at
// once; an animation that close to its end has ended.
constexpr double kEndTolerance = 1e-9;

void finish(const std::shared_ptr<AnimationGroup> &group) {
  // The completion may hold the last references to what it works on; it is
  // released once it has run.
  auto completion = std::move(group->completion);
  group->completion = nullptr;
  if (completion)
    completion();
}
} // namespace

Animations &Animations::shared() {
  auto &animations = state().animations;
  if (!animations)
    animations = std::make_shared<Animations>();
  return *animations;
}

void Animations::replace(const NSWindow &window) {
  bool removes = state().faults.replacedAnimationCompletion ==
                 testing::ReplacedAnimationCompletion::WhenReplaced;
  std::vector<AlphaAnimation> kept;
  for (auto &running : running_) {
    if (running.window.lock().get() != &window || !running.drives) {
      kept.push_back(std::move(running));
      continue;
    }
    running.drives = false;
    if (!removes) {
      kept.push_back(std::move(running));
      continue;
    }
    if (auto &group = running.group; group && --group->running == 0 && !group->open)
      platform::dispatchAsync(dispatch_get_main_queue(), [group] { finish(group); });
  }
  running_ = std::move(kept);
}

void Animations::animateAlpha(NSWindow &window, CGFloat target, const NSAnimationContext &context) {
  double now = state().clock.now();
  replace(window);
  double duration = std::isnan(context.duration()) ? 0 : std::max(context.duration(), 0.0);
  running_.push_back({window.self<NSWindow>(), window.alphaValue(), target, now, duration,
                      context.timingFunction(), context.group()});
  if (auto &group = context.group())
    ++group->running;
  scheduleStep();
}

void Animations::closeGroup(const std::shared_ptr<AnimationGroup> &group) {
  group->open = false;
  if (group->running == 0)
    platform::dispatchAsync(dispatch_get_main_queue(), [group] { finish(group); });
}

void Animations::step() {
  timer_.reset();
  double now = state().clock.now();
  std::vector<std::shared_ptr<AnimationGroup>> ended;
  std::vector<AlphaAnimation> going;
  auto current = std::move(running_);
  running_.clear();
  for (auto &a : current) {
    double fraction = a.duration > 0 ? (now - a.start) / a.duration : 1;
    bool done = now >= a.start + a.duration - kEndTolerance;
    auto window = a.window.lock();
    if (a.drives && window) {
      double eased = done       ? 1.0
                     : a.timing ? a.timing->solveForInput(fraction)
                                : std::clamp(fraction, 0.0, 1.0);
      window->setAlphaValue(a.from + (a.to - a.from) * eased);
    }
    if (!done) {
      going.push_back(std::move(a));
      continue;
    }
    if (a.group && --a.group->running == 0 && !a.group->open)
      ended.push_back(a.group);
  }
  current.clear();
  running_ = std::move(going);
  for (auto &group : ended)
    finish(group);
  scheduleStep();
}

void Animations::scheduleStep() {
  if (running_.empty() || timer_)
    return;
  double now = state().clock.now();
  double next = now + kStepInterval;
  for (auto &a : running_)
    next = std::min(next, std::max(a.start + a.duration - kEndTolerance, now));
  timer_ = NSTimer::timerWithTimeInterval(next - now, false, [](NSTimer &) { shared().step(); });
  timer_->setFireDate({next});
  NSRunLoop::mainRunLoop()->addTimer(timer_, NSRunLoopCommonModes);
}

void Animations::reset() {
  if (timer_)
    timer_->invalidate();
  timer_.reset();
  auto dropped = std::move(running_);
  running_.clear();
  contexts.clear();
  dropped.clear();
}

} // namespace platform
