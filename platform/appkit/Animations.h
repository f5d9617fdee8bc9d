#pragma once

#include "foundation/CGGeometry.h"

#include <functional>
#include <memory>
#include <vector>

class CAMediaTimingFunction;
class NSAnimationContext;
class NSTimer;
class NSWindow;

namespace platform {

// The animations a runAnimationGroup started, and what runs once they have
// all ended.
struct AnimationGroup {
  std::function<void()> completion;
  int running = 0;
  // Still inside its changes block: more animations may join.
  bool open = true;
};

// Runs the animator's window animations on the platform clock, stepped by
// the main run loop at 60 Hz in the common modes (so they go on during a
// window drag), with every step also landing exactly on an animation's end.
//
// A new alpha animation of a window that is already animating takes over
// from the value on screen at that moment, and the animation it replaced
// stops changing the window. What then becomes of the replaced one's group
// is the test control's choice (platform::testing::
// setReplacedAnimationCompletion): the animation still ends at its own
// time, so its group completes when that group's duration is over; or, as
// Core Animation documents ("completed or removed"), it is removed at once,
// and a group left with nothing running completes on the next turn of the
// main queue.
// An animation does not keep its window alive: once the window is gone it
// changes nothing more, and its group still completes at its end.
class Animations {
public:
  static Animations &shared();

  std::vector<std::shared_ptr<NSAnimationContext>> contexts;

  void animateAlpha(NSWindow &window, CGFloat target, const NSAnimationContext &context);
  // Ends a group's changes block; runs the completion soon if it started
  // nothing.
  void closeGroup(const std::shared_ptr<AnimationGroup> &group);
  std::size_t runningCount() const { return running_.size(); }
  // Drops every animation and pending completion without running them.
  void reset();

private:
  struct AlphaAnimation {
    std::weak_ptr<NSWindow> window;
    CGFloat from, to;
    double start, duration;
    std::shared_ptr<CAMediaTimingFunction> timing;
    std::shared_ptr<AnimationGroup> group;
    bool drives = true;
  };

  void step();
  void scheduleStep();
  // Takes the window's driving animations off it, ending the groups left
  // with nothing running where replaced animations are removed.
  void replace(const NSWindow &window);

  std::vector<AlphaAnimation> running_;
  std::shared_ptr<NSTimer> timer_;
};

} // namespace platform
