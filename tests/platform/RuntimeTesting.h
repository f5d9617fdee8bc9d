#pragma once

#include "PlatformTest.h"
#include "frameworks/ObjCRuntime.h"
#include "objc/NSObject.h"

#include <memory>

// A class made at run time for one test and registered once its instance
// variables are in place; the fixture's reset forgets it.
template <class AddIvars> Class makeClass(const char *name, Class superclass, AddIvars addIvars) {
  Class cls = objc_allocateClassPair(superclass, name, 0);
  addIvars(cls);
  platform::testing::registerClass(cls);
  return cls;
}

inline Class makeClass(const char *name, Class superclass = NSObject::classObject()) {
  return makeClass(name, superclass, [](Class) {});
}

template <class R, class... A>
bool addMethod(Class cls, const char *selector, R (*imp)(id, SEL, A...)) {
  return class_addMethod(cls, sel_registerName(selector), reinterpret_cast<IMP>(imp),
                         objc::methodEncoding<R, A...>());
}

// A message through the projection, as the libraries send it.
template <class R = void, class... A>
R send(const void *receiver, const char *selector, A... args) {
  return objc::send<R>(receiver, sel_registerName(selector), args...);
}

// An owned instance, as alloc and init make it.
inline id makeObject(Class cls) { return send<id>(send<id>(cls, "alloc"), "init"); }

// Sees an object go without keeping it.
inline std::weak_ptr<NSObject> watch(id object) { return NSObject::fromObject(object); }

inline unsigned long retainCount(id object) { return send<unsigned long>(object, "retainCount"); }

// An instance variable of object, by name.
template <class T> T &ivar(id object, const char *name) {
  Ivar found = class_getInstanceVariable(object_getClass(object), name);
  return *reinterpret_cast<T *>(reinterpret_cast<char *>(object) + ivar_getOffset(found));
}
