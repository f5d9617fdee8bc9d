#include "foundation/NSDateObject.h"

#include "objc/Methods.h"

std::shared_ptr<NSDateObject> NSDateObject::date() { return alloc<NSDateObject>(NSDate::date()); }

std::shared_ptr<NSDateObject> NSDateObject::distantFuture() {
  return alloc<NSDateObject>(NSDate::distantFuture());
}

std::shared_ptr<NSDateObject> NSDateObject::distantPast() {
  return alloc<NSDateObject>(NSDate::distantPast());
}

std::shared_ptr<NSDateObject> NSDateObject::dateWithTimeIntervalSinceNow(NSTimeInterval interval) {
  return alloc<NSDateObject>(NSDate::dateWithTimeIntervalSinceNow(interval));
}

namespace platform {

// A nil date is one that has passed, so a run before it returns at once.
NSDate dateFromObject(id date) {
  auto object = objectArgument<NSDateObject>(date);
  return object ? object->value() : NSDate::distantPast();
}

id objectFromDate(NSDate date) { return returnedObject(alloc<NSDateObject>(date).get()); }

} // namespace platform

NS_IMPLEMENT_CLASS_NAMED(NSDateObject, NSObject, "NSDate") {
  using namespace platform;
  classMethod<&NSDateObject::date>(cls, "date");
  classMethod<&NSDateObject::distantFuture>(cls, "distantFuture");
  classMethod<&NSDateObject::distantPast>(cls, "distantPast");
  classMethod<&NSDateObject::dateWithTimeIntervalSinceNow>(cls, "dateWithTimeIntervalSinceNow:");
  method<&NSDateObject::timeIntervalSinceNow>(cls, "timeIntervalSinceNow");
}
