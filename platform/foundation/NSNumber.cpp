#include "foundation/NSNumber.h"

#include "foundation/ImmutableCopy.h"
#include "objc/Methods.h"

#include <cmath>
#include <functional>

std::shared_ptr<NSNumber> NSNumber::numberWithInteger(NSInteger value) {
  return alloc<NSNumber>(static_cast<long long>(value));
}

std::shared_ptr<NSNumber> NSNumber::numberWithLongLong(long long value) {
  return alloc<NSNumber>(value);
}

// The whole part as integerValue gives it; 0 where it has none.
NSNumber::NSNumber(double value)
    : isWhole_(false),
      whole_(std::isfinite(value) && std::fabs(value) < 9.2e18 ? static_cast<long long>(value) : 0),
      value_(value) {}

std::shared_ptr<NSNumber> NSNumber::numberWithBool(bool value) {
  return alloc<NSNumber>(static_cast<long long>(value));
}

std::shared_ptr<NSNumber> NSNumber::numberWithDouble(double value) {
  return alloc<NSNumber>(value);
}

bool NSNumber::isEqualToNumber(const std::shared_ptr<NSNumber> &other) const {
  if (!other)
    return false;
  if (isWhole_ && other->isWhole_)
    return whole_ == other->whole_;
  return value_ == other->value_;
}

NSUInteger NSNumber::hash() const {
  // Equal numbers hash alike whichever way they were made.
  if (isWhole_ || static_cast<double>(whole_) == value_)
    return static_cast<NSUInteger>(whole_);
  return std::hash<double>{}(value_);
}

bool NSNumber::isEqual(const NSObjectRef &other) const {
  return isEqualToNumber(objc_cast<NSNumber>(other));
}

NS_IMPLEMENT_CLASS(NSNumber, NSObject) {
  using namespace platform;
  classMethod<&NSNumber::numberWithInteger>(cls, "numberWithInteger:");
  classMethod<&NSNumber::numberWithLongLong>(cls, "numberWithLongLong:");
  classMethod<&NSNumber::numberWithBool>(cls, "numberWithBool:");
  classMethod<&NSNumber::numberWithDouble>(cls, "numberWithDouble:");
  method<&NSNumber::boolValue>(cls, "boolValue");
  method<&NSNumber::doubleValue>(cls, "doubleValue");
  method<&NSNumber::integerValue>(cls, "integerValue");
  method<&NSNumber::longLongValue>(cls, "longLongValue");
  method<&NSNumber::isEqualToNumber>(cls, "isEqualToNumber:");
  method<&NSNumber::isEqual>(cls, "isEqual:");
  method<&NSNumber::hash>(cls, "hash");
  rawMethod<&copyImmutable>(cls, "copy");
}
