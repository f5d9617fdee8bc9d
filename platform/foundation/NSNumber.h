#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"

#include <memory>

// A number as an object, whole or floating; numbers compare and hash by
// value, so 2 and 2.0 are equal.
class NSNumber : public NSObject {
  NS_CLASS(NSNumber, NSObject)

public:
  explicit NSNumber(long long value) : whole_(value), value_(static_cast<double>(value)) {}
  explicit NSNumber(double value);

  static std::shared_ptr<NSNumber> numberWithInteger(NSInteger value);
  static std::shared_ptr<NSNumber> numberWithLongLong(long long value);
  static std::shared_ptr<NSNumber> numberWithBool(bool value);
  static std::shared_ptr<NSNumber> numberWithDouble(double value);

  NSInteger integerValue() const { return whole_; }
  long long longLongValue() const { return whole_; }
  bool boolValue() const { return isWhole_ ? whole_ != 0 : value_ != 0; }
  double doubleValue() const { return value_; }

  bool isEqualToNumber(const std::shared_ptr<NSNumber> &other) const;
  bool isEqual(const NSObjectRef &other) const;
  NSUInteger hash() const;

private:
  bool isWhole_ = true;
  long long whole_;
  double value_;
};
