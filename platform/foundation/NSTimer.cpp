#include "foundation/NSTimer.h"

#include "objc/Methods.h"

#include <cmath>

NSTimer::NSTimer(NSTimeInterval interval, bool repeats, Block block)
    : interval_(interval > 0 ? interval : 0.0001), repeats_(repeats), block_(std::move(block)),
      fireDate_(NSDate::dateWithTimeIntervalSinceNow(interval_)) {}

std::shared_ptr<NSTimer> NSTimer::timerWithTimeInterval(NSTimeInterval interval, bool repeats,
                                                        Block block) {
  return alloc<NSTimer>(interval, repeats, std::move(block));
}

void NSTimer::fire() {
  if (!valid_)
    return;
  // The block may drop the last outside reference to this timer.
  auto keep = self<NSTimer>();
  block_(*this);
  if (!repeats_)
    invalidate();
}

void NSTimer::invalidate() {
  valid_ = false;
  block_ = nullptr;
}

void NSTimer::advanceAfterFiring(NSTimeInterval now) {
  double missed = std::floor((now - fireDate_.seconds) / interval_);
  fireDate_.seconds += (missed + 1) * interval_;
}

NS_IMPLEMENT_CLASS(NSTimer, NSObject) {
  using namespace platform;
  classMethod<&NSTimer::timerWithTimeInterval>(cls, "timerWithTimeInterval:repeats:block:");
  method<&NSTimer::fire>(cls, "fire");
  method<&NSTimer::invalidate>(cls, "invalidate");
  method<&NSTimer::isValid>(cls, "isValid");
  method<&NSTimer::timeInterval>(cls, "timeInterval");
}
