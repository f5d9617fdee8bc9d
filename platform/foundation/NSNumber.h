#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"

#include <memory>

// An integer as an object; numbers compare and hash by value.
class NSNumber : public NSObject {
  NS_CLASS(NSNumber, NSObject)

public:
  explicit NSNumber(long long value) : value_(value) {}

  static std::shared_ptr<NSNumber> numberWithInteger(NSInteger value);
  static std::shared_ptr<NSNumber> numberWithLongLong(long long value);

  NSInteger integerValue() const { return value_; }
  long long longLongValue() const { return value_; }

  bool isEqualToNumber(const std::shared_ptr<NSNumber> &other) const;
  bool isEqual(const NSObjectRef &other) const;
  NSUInteger hash() const { return static_cast<NSUInteger>(value_); }

private:
  long long value_;
};
