#include "foundation/NSDate.h"

#include "ProcessState.h"

NSDate NSDate::date() { return {platform::state().clock.now()}; }

NSDate NSDate::dateWithTimeIntervalSinceNow(NSTimeInterval interval) {
  return {platform::state().clock.now() + interval};
}

NSTimeInterval NSDate::timeIntervalSinceNow() const {
  return seconds - platform::state().clock.now();
}
