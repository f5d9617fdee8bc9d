#pragma once

#include "foundation/NSDate.h"
#include "objc/NSObject.h"

#include <memory>

// The platform's NSDate as an object, for messages that take or answer a
// date; the stand-in's own C++ side passes the NSDate value, which has the
// class's name there.
class NSDateObject : public NSObject {
  NS_CLASS(NSDateObject, NSObject)

public:
  explicit NSDateObject(NSDate date) : date_(date) {}

  static std::shared_ptr<NSDateObject> date();
  static std::shared_ptr<NSDateObject> distantFuture();
  static std::shared_ptr<NSDateObject> distantPast();
  static std::shared_ptr<NSDateObject> dateWithTimeIntervalSinceNow(NSTimeInterval interval);
  NSTimeInterval timeIntervalSinceNow() const { return date_.timeIntervalSinceNow(); }

  NSDate value() const { return date_; }

private:
  NSDate date_;
};
