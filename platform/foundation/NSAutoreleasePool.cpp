#include "foundation/NSAutoreleasePool.h"

#include "objc/AutoreleasePool.h"
#include "objc/Methods.h"

std::shared_ptr<NSAutoreleasePool> NSAutoreleasePool::init() {
  mark_ = platform::autoreleasePoolPush();
  return self<NSAutoreleasePool>();
}

void NSAutoreleasePool::drain() {
  platform::autoreleasePoolPop(mark_);
  // The pool object goes with its pool; nothing may touch it after this.
  NSObject::release();
}

NS_IMPLEMENT_CLASS(NSAutoreleasePool, NSObject) {
  using namespace platform;
  initMethod<&NSAutoreleasePool::init>(cls, "init");
  method<&NSAutoreleasePool::drain>(cls, "drain");
  method<&NSAutoreleasePool::drain>(cls, "release");
}
