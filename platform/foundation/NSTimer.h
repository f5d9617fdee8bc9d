#pragma once

#include "foundation/NSDate.h"
#include "objc/NSObject.h"

#include <functional>
#include <memory>

class NSTimer : public NSObject {
  NS_CLASS(NSTimer, NSObject)

public:
  using Block = std::function<void(NSTimer &)>;

  NSTimer(NSTimeInterval interval, bool repeats, Block block);

  // A timer not yet in any run loop; addTimer:forMode: schedules it.
  static std::shared_ptr<NSTimer> timerWithTimeInterval(NSTimeInterval interval, bool repeats,
                                                        Block block);

  void fire();
  void invalidate();
  bool isValid() const { return valid_; }
  NSTimeInterval timeInterval() const { return interval_; }
  NSDate fireDate() const { return fireDate_; }
  void setFireDate(NSDate date) { fireDate_ = date; }

private:
  friend class NSRunLoop;
  // After a firing: the next interval boundary after now, so a late timer
  // skips the intervals it missed instead of catching up.
  void advanceAfterFiring(NSTimeInterval now);

  NSTimeInterval interval_;
  bool repeats_;
  Block block_;
  NSDate fireDate_;
  bool valid_ = true;
};
