#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"

#include <functional>
#include <memory>

class CAMediaTimingFunction;

namespace platform {
struct AnimationGroup;
}

// The settings that animator changes take up: duration and pacing. Each
// runAnimationGroup pushes a context initialised from the one below it, so
// nested groups inherit and then override.
class NSAnimationContext : public NSObject {
  NS_CLASS(NSAnimationContext, NSObject)

public:
  using Changes = std::function<void(NSAnimationContext &)>;
  using CompletionHandler = std::function<void()>;

  // Runs changes in a new context. The completion handler runs on the main
  // thread once every animation the changes started has ended (on a later
  // turn of the run loop when they started none).
  static void runAnimationGroup(const Changes &changes, CompletionHandler completionHandler);
  static std::shared_ptr<NSAnimationContext> currentContext();

  NSTimeInterval duration() const { return duration_; }
  void setDuration(NSTimeInterval duration) { duration_ = duration; }
  // nil paces linearly.
  const std::shared_ptr<CAMediaTimingFunction> &timingFunction() const { return timingFunction_; }
  void setTimingFunction(const std::shared_ptr<CAMediaTimingFunction> &function) {
    timingFunction_ = function;
  }

  // Whether the backing layers of views animate property changes made in
  // this context, as standalone layers do; off by default.
  bool allowsImplicitAnimation() const { return allowsImplicitAnimation_; }
  void setAllowsImplicitAnimation(bool allows) { allowsImplicitAnimation_ = allows; }

  // The group that animations started in this context belong to; nil
  // outside runAnimationGroup.
  const std::shared_ptr<platform::AnimationGroup> &group() const { return group_; }

private:
  NSTimeInterval duration_ = 0.25;
  std::shared_ptr<CAMediaTimingFunction> timingFunction_;
  bool allowsImplicitAnimation_ = false;
  std::shared_ptr<platform::AnimationGroup> group_;
};
