#include "foundation/NSNumber.h"

#include "foundation/ImmutableCopy.h"
#include "objc/Methods.h"

std::shared_ptr<NSNumber> NSNumber::numberWithInteger(NSInteger value) {
  return alloc<NSNumber>(value);
}

std::shared_ptr<NSNumber> NSNumber::numberWithLongLong(long long value) {
  return alloc<NSNumber>(value);
}

bool NSNumber::isEqualToNumber(const std::shared_ptr<NSNumber> &other) const {
  return other && other->value_ == value_;
}

bool NSNumber::isEqual(const NSObjectRef &other) const {
  return isEqualToNumber(objc_cast<NSNumber>(other));
}

NS_IMPLEMENT_CLASS(NSNumber, NSObject) {
  using namespace platform;
  classMethod<&NSNumber::numberWithInteger>(cls, "numberWithInteger:");
  classMethod<&NSNumber::numberWithLongLong>(cls, "numberWithLongLong:");
  method<&NSNumber::integerValue>(cls, "integerValue");
  method<&NSNumber::longLongValue>(cls, "longLongValue");
  method<&NSNumber::isEqualToNumber>(cls, "isEqualToNumber:");
  method<&NSNumber::isEqual>(cls, "isEqual:");
  method<&NSNumber::hash>(cls, "hash");
  rawMethod<&copyImmutable>(cls, "copy");
}
