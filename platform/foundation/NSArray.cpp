#include "foundation/NSArray.h"

#include "objc/Methods.h"

#include <cstdio>
#include <cstdlib>

NSObjectRef NSArray::objectAtIndex(NSUInteger index) const {
  if (index >= objects_.size()) {
    std::fprintf(stderr,
                 "*** Terminating app due to uncaught exception 'NSRangeException', reason: "
                 "'*** -[NSArray objectAtIndex:]: index %llu beyond bounds [0 .. %lld]'\n",
                 static_cast<unsigned long long>(index),
                 static_cast<long long>(objects_.size()) - 1);
    std::abort();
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
