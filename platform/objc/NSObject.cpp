#include "objc/NSObject.h"

#include "objc/AssociatedObjects.h"
#include "objc/AutoreleasePool.h"
#include "objc/KeyValueObserving.h"
#include "objc/Methods.h"
#include "objc/NSException.h"
#include "objc/RuntimeTypes.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// Retain counts change under one lock: an object's count and the strong
// reference it holds on itself move together.
std::mutex &retainLock() {
  static auto *const lock = new std::mutex;
  return *lock;
}

[[noreturn]] void fail(const char *what, id object) {
  std::fprintf(stderr, "objc: %s: %s %p\n", what, object_getClassName(object),
               static_cast<void *>(object));
  std::abort();
}

bool isClassObject(id object) { return object && object_getClass(object)->meta; }

NSObject *asNSObject(id object) { return static_cast<NSObject *>(object); }

id allocInstance(id receiver, SEL) {
  auto cls = reinterpret_cast<Class>(receiver);
  NSObject *object = cls->factory ? cls->factory(cls->extraBytes) : nullptr;
  if (!object) {
    std::fprintf(stderr, "+[%s alloc]: the stand-in makes this class only through its own API\n",
                 cls->name.c_str());
    std::abort();
  }
  object->isa = cls;
  object->setAllocatedByMessage();
  NSObjectRef owner(object, platform::DeallocDeleter{});
  object->retain();
  return object->objcObject();
}

id initInstance(id self, SEL) { return self; }

id newInstance(id receiver, SEL selector) {
  id object = allocInstance(receiver, selector);
  return platform::sendMessage<id>(object, "init");
}

void deallocInstance(id self, SEL) {
  platform::removeAssociations(self);
  platform::removeKeyValueObservers(self);
  asNSObject(self)->destroy();
}

id retainObject(id self, SEL) {
  if (!isClassObject(self))
    asNSObject(self)->retain();
  return self;
}

void releaseObject(id self, SEL) {
  if (!isClassObject(self))
    asNSObject(self)->release();
}

id autoreleaseSelf(id self, SEL) {
  if (!isClassObject(self))
    asNSObject(self)->autorelease();
  return self;
}

std::uint64_t retainCountOf(id self, SEL) {
  return isClassObject(self) ? UINT64_MAX : asNSObject(self)->retainCount();
}

Class classOf(id self, SEL) {
  return isClassObject(self) ? reinterpret_cast<Class>(self) : object_getClass(self);
}

Class superclassOf(id self, SEL selector) { return class_getSuperclass(classOf(self, selector)); }

id selfOf(id self, SEL) { return self; }

bool isKindOf(id self, SEL, Class cls) {
  for (Class c = object_getClass(self); c; c = c->superclass)
    if (c == cls)
      return true;
  return false;
}

bool isMemberOf(id self, SEL, Class cls) { return object_getClass(self) == cls; }

bool respondsTo(id self, SEL, SEL selector) {
  if (!isClassObject(self))
    return asNSObject(self)->respondsToSelector(sel_getName(selector));
  return class_respondsToSelector(object_getClass(self), selector);
}

bool instancesRespondTo(id self, SEL, SEL selector) {
  return class_respondsToSelector(reinterpret_cast<Class>(self), selector);
}

bool conformsTo(id self, SEL, Protocol *protocol) {
  for (Class c = classOf(self, nullptr); c; c = c->superclass)
    if (class_conformsToProtocol(c, protocol))
      return true;
  return false;
}

bool isEqualTo(id self, SEL, id other) { return self == other; }

std::uint64_t hashOf(id self, SEL) { return reinterpret_cast<std::uintptr_t>(self); }

} // namespace

namespace platform {

std::ptrdiff_t objectPointerOffset() {
  static const std::ptrdiff_t offset = [] {
    NSObject probe;
    return reinterpret_cast<char *>(probe.objcObject()) - reinterpret_cast<char *>(&probe);
  }();
  return offset;
}

void DeallocDeleter::operator()(NSObject *object) const {
  sendMessage(object->objcObject(), "dealloc");
}

[[noreturn]] void wrongArgumentClass(id object, Class expected) {
  NSException::raise(NSInvalidArgumentException,
                     std::string("an object of class ") + object_getClassName(object) +
                         " was passed where " + class_getName(expected) + " is expected");
}

} // namespace platform

Class NSObject::classObject() {
  static const Class cls = [] {
    Class c = platform::defineStandInClass("NSObject", nullptr, sizeof(NSObject),
                                           &platform::makeInstance<NSObject>);
    using namespace platform;
    rawClassMethod<&allocInstance>(c, "alloc");
    rawClassMethod<&newInstance>(c, "new");
    rawClassMethod<&instancesRespondTo>(c, "instancesRespondToSelector:");
    rawMethod<&initInstance>(c, "init");
    rawMethod<&deallocInstance>(c, "dealloc");
    rawMethod<&retainObject>(c, "retain");
    rawMethod<&releaseObject>(c, "release");
    rawMethod<&autoreleaseSelf>(c, "autorelease");
    rawMethod<&retainCountOf>(c, "retainCount");
    rawMethod<&classOf>(c, "class");
    rawMethod<&superclassOf>(c, "superclass");
    rawMethod<&selfOf>(c, "self");
    rawMethod<&isKindOf>(c, "isKindOfClass:");
    rawMethod<&isMemberOf>(c, "isMemberOfClass:");
    rawMethod<&respondsTo>(c, "respondsToSelector:");
    rawMethod<&conformsTo>(c, "conformsToProtocol:");
    rawMethod<&isEqualTo>(c, "isEqual:");
    rawMethod<&hashOf>(c, "hash");
    return c;
  }();
  return cls;
}

[[maybe_unused]] static const Class NSObjectRegistered = NSObject::classObject();

bool NSObject::isKindOfClass(Class cls) const {
  return isKindOf(const_cast<NSObject *>(this)->objcObject(), nullptr, cls);
}

bool NSObject::isMemberOfClass(Class cls) const {
  return object_getClass(const_cast<NSObject *>(this)->objcObject()) == cls;
}

bool NSObject::respondsToSelector(std::string_view selector) const {
  std::string name(selector);
  return class_respondsToSelector(object_getClass(const_cast<NSObject *>(this)->objcObject()),
                                  sel_registerName(name.c_str()));
}

NSObjectRef NSObject::fromObject(id object) {
  if (!object || isClassObject(object))
    return nullptr;
  return asNSObject(object)->weak_from_this().lock();
}

NSObjectRef NSObject::fromHandle(const void *handle) {
  return fromObject(static_cast<id>(const_cast<void *>(handle)));
}

void NSObject::retain() {
  std::lock_guard lock(retainLock());
  // During dealloc nothing owns the object any more; the count alone moves.
  if (retains_++ == 0)
    retainedSelf_ = weak_from_this().lock();
}

void NSObject::release() {
  NSObjectRef last;
  {
    std::lock_guard lock(retainLock());
    if (retains_ == 0)
      fail("over-released object", objcObject());
    if (--retains_ == 0)
      last = std::move(retainedSelf_);
  }
}

void NSObject::autorelease() { platform::autoreleaseObject(objcObject()); }

unsigned NSObject::retainCount() const {
  std::lock_guard lock(retainLock());
  return retains_;
}

void NSObject::destroy() {
  this->~NSObject();
  ::operator delete(this);
}

Class NSClassFromString(std::string_view name) {
  return objc_lookUpClass(std::string(name).c_str());
}

std::string NSStringFromClass(Class cls) { return cls ? class_getName(cls) : ""; }
