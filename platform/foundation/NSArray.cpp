#include "foundation/NSArray.h"

#include "objc/Methods.h"
#include "objc/NSException.h"

#include <cstdio>

NSObjectRef NSArray::objectAtIndex(NSUInteger index) const {
  if (index >= objects_.size()) {
    char reason[128];
    std::snprintf(reason, sizeof reason,
                  "*** -[NSArray objectAtIndex:]: index %llu beyond bounds [0 .. %lld]",
                  static_cast<unsigned long long>(index),
                  static_cast<long long>(objects_.size()) - 1);
    NSException::raise(NSRangeException, reason);
  }
  return objects_[index];
}

NSObjectRef NSArray::firstObject() const { return objects_.empty() ? nullptr : objects_.front(); }

id platform::arrayOfObjects(const std::vector<NSObjectRef> &objects) {
  return returnedObject(alloc<NSArray>(objects).get());
}

NS_IMPLEMENT_CLASS(NSArray, NSObject) {
  using namespace platform;
  method<&NSArray::count>(cls, "count");
  method<&NSArray::objectAtIndex>(cls, "objectAtIndex:");
  method<&NSArray::objectAtIndexedSubscript>(cls, "objectAtIndexedSubscript:");
  method<&NSArray::firstObject>(cls, "firstObject");
}
