#include "objc/RuntimeTypes.h"

#include "ProcessState.h"
#include "foundation/NSThread.h"
#include "objc/MessageLookup.h"
#include "objc/NSException.h"
#include "objc/NSObject.h"
#include "objc/RuntimeLog.h"
#include "objc/message.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <shared_mutex>
#include <vector>

namespace {

platform::ClassRegistry &registry() { return platform::state().classes; }

// Classes live as long as the process, as on the platform: also those
// never registered and those a reset took out of the registry, whose
// objects may remain.
std::vector<Class> &everyClass() {
  static auto *const classes = new std::vector<Class>;
  return *classes;
}

Class newClass(const char *name, Class superclass, bool meta) {
  auto *cls = new objc_class;
  cls->name = name;
  cls->superclass = superclass;
  cls->meta = meta;
  std::unique_lock lock(registry().mutex);
  everyClass().push_back(cls);
  return cls;
}

// A class and its metaclass. The root metaclass is its own class's
// subclass and its own metaclass, so class messages fall back on the root
// class's instance methods, as on the platform.
Class newClassPair(Class superclass, const char *name) {
  Class cls = newClass(name, superclass, false);
  Class meta = newClass(name, superclass ? superclass->isa : cls, true);
  meta->isa = superclass ? superclass->isa->isa : meta;
  cls->isa = meta;
  if (superclass) {
    cls->nativeSize = superclass->nativeSize;
    cls->extraBytes = superclass->extraBytes;
    cls->factory = superclass->factory;
  }
  return cls;
}

// The method and, in owner, the class that defines it.
const objc_method *findMethod(Class cls, SEL selector, Class *owner = nullptr) {
  for (; cls; cls = cls->superclass) {
    auto it = cls->methods.find(selector);
    if (it != cls->methods.end()) {
      if (owner)
        *owner = cls;
      return &it->second;
    }
  }
  return nullptr;
}

[[noreturn]] void unrecognized(id receiver, SEL selector) {
  Class cls = object_getClass(receiver);
  bool isClass = cls && cls->meta;
  char reason[512];
  std::snprintf(reason, sizeof reason, "%c[%s %s]: unrecognized selector sent to %s %p",
                isClass ? '+' : '-', cls ? cls->name.c_str() : "nil", sel_getName(selector),
                isClass ? "class" : "instance", static_cast<void *>(receiver));
  NSException::raise(NSInvalidArgumentException, reason);
}

#ifndef NDEBUG
// The platform's main thread checker, active in debug runs, stops at UI API
// called from any other thread.
[[noreturn]] void calledOffMainThread(id receiver, SEL selector) {
  Class cls = object_getClass(receiver);
  std::fprintf(stderr, "Main Thread Checker: UI API called on a background thread: %c[%s %s]\n",
               cls->meta ? '+' : '-', cls->name.c_str(), sel_getName(selector));
  std::abort();
}
#endif

} // namespace

namespace platform {

const objc_method &lookUpMessage(id receiver, Class cls, SEL selector) {
  Class owner = nullptr;
  const objc_method *method = nullptr;
  {
    std::shared_lock lock(registry().mutex);
    method = findMethod(cls, selector, &owner);
  }
  if (!method)
    unrecognized(receiver, selector);
#ifndef NDEBUG
  if (owner->mainThreadOnly && !NSThread::isMainThread())
    calledOffMainThread(receiver, selector);
#endif
  return *method;
}

const char *anyMethodEncoding(SEL selector) {
  std::shared_lock lock(registry().mutex);
  for (Class cls : everyClass()) {
    auto it = cls->methods.find(selector);
    if (it != cls->methods.end())
      return it->second.types.c_str();
  }
  return nullptr;
}

} // namespace platform

namespace {

bool addMethod(Class cls, SEL selector, IMP imp, const char *types, bool replace) {
  {
    std::unique_lock lock(registry().mutex);
    auto [it, inserted] = cls->methods.try_emplace(selector, objc_method{selector, imp, types});
    if (!inserted) {
      if (!replace)
        return false;
      it->second.imp = imp;
    }
  }
  platform::recordMethod(cls, selector, types);
  return true;
}

// Whether protocol is other or incorporates it, directly or through the
// protocols it incorporates. The caller holds the registry's lock.
bool incorporates(Protocol *protocol, Protocol *other) {
  if (protocol == other)
    return true;
  for (Protocol *incorporated : static_cast<objc_protocol *>(protocol)->protocols)
    if (incorporates(incorporated, other))
      return true;
  return false;
}

// A nil-terminated copy the caller frees, or null for an empty list.
Protocol **copyProtocolList(const std::vector<Protocol *> &protocols, unsigned int *count) {
  std::size_t n = protocols.size();
  if (count)
    *count = static_cast<unsigned int>(n);
  if (n == 0)
    return nullptr;
  auto **list = static_cast<Protocol **>(std::calloc(n + 1, sizeof(Protocol *)));
  std::memcpy(list, protocols.data(), n * sizeof(Protocol *));
  return list;
}

} // namespace

namespace platform {

Class defineStandInClass(const char *name, Class superclass, std::size_t nativeSize,
                         InstanceFactory factory) {
  Class cls = newClassPair(superclass, name);
  cls->standIn = cls->isa->standIn = true;
  if (superclass)
    cls->mainThreadOnly = cls->isa->mainThreadOnly = superclass->mainThreadOnly;
  cls->nativeSize = nativeSize;
  cls->factory = factory;
  std::unique_lock lock(registry().mutex);
  auto [it, inserted] = registry().byName.emplace(name, cls);
  if (!inserted) {
    std::fprintf(stderr, "objc: class %s is defined twice; the first definition is used\n", name);
    return it->second;
  }
  cls->registered = true;
  return cls;
}

void addStandInMethod(Class cls, const char *selector, IMP imp, const char *types) {
  addMethod(cls, sel_registerName(selector), imp, types, true);
}

void markMainThreadOnly(Class cls) { cls->mainThreadOnly = cls->isa->mainThreadOnly = true; }

void markIntroducedIn(Class cls, std::int64_t major, std::int64_t minor) {
  cls->introduced = cls->isa->introduced = {major, minor, 0};
}

void forgetClassesAddedByTests() {
  std::unique_lock lock(registry().mutex);
  for (auto &name : registry().addedByTests)
    registry().byName.erase(name);
  registry().addedByTests.clear();
}

void markAddedByTest(Class cls) {
  std::unique_lock lock(registry().mutex);
  registry().addedByTests.insert(cls->name);
}

} // namespace platform

extern "C" {

Class objc_lookUpClass(const char *name) {
  if (!name)
    return nullptr;
  std::shared_lock lock(registry().mutex);
  auto it = registry().byName.find(name);
  if (it == registry().byName.end())
    return nullptr;
  // A class newer than the system is not there, as on an older Mac.
  return platform::isAtLeast(registry().systemVersion, it->second->introduced) ? it->second
                                                                               : nullptr;
}

Class objc_getClass(const char *name) { return objc_lookUpClass(name); }

Class objc_getMetaClass(const char *name) {
  Class cls = objc_lookUpClass(name);
  return cls ? cls->isa : nullptr;
}

Class objc_allocateClassPair(Class superclass, const char *name, std::size_t) {
  if (!name || objc_lookUpClass(name))
    return nullptr;
  return newClassPair(superclass, name);
}

void objc_registerClassPair(Class cls) {
  if (!cls || cls->registered)
    return;
  {
    std::unique_lock lock(registry().mutex);
    if (!registry().byName.emplace(cls->name, cls).second) {
      std::fprintf(stderr, "objc: class %s is already registered\n", cls->name.c_str());
      return;
    }
    cls->registered = cls->isa->registered = true;
  }
  platform::recordClass(cls);
}

const char *class_getName(Class cls) { return cls ? cls->name.c_str() : "nil"; }
Class class_getSuperclass(Class cls) { return cls ? cls->superclass : nullptr; }
BOOL class_isMetaClass(Class cls) { return cls && cls->meta; }

std::size_t class_getInstanceSize(Class cls) { return cls ? cls->nativeSize + cls->extraBytes : 0; }

BOOL class_addMethod(Class cls, SEL name, IMP imp, const char *types) {
  if (!cls || !name || !imp)
    return false;
  return addMethod(cls, name, imp, types ? types : "", false);
}

IMP class_replaceMethod(Class cls, SEL name, IMP imp, const char *types) {
  if (!cls || !name || !imp)
    return nullptr;
  IMP previous = class_getMethodImplementation(cls, name);
  addMethod(cls, name, imp, types ? types : "", true);
  return previous;
}

Method class_getInstanceMethod(Class cls, SEL name) {
  if (!cls || !name)
    return nullptr;
  std::shared_lock lock(registry().mutex);
  return const_cast<objc_method *>(findMethod(cls, name));
}

Method class_getClassMethod(Class cls, SEL name) {
  return cls ? class_getInstanceMethod(cls->isa, name) : nullptr;
}

IMP class_getMethodImplementation(Class cls, SEL name) {
  Method method = class_getInstanceMethod(cls, name);
  return method ? method->imp : nullptr;
}

BOOL class_respondsToSelector(Class cls, SEL name) {
  return class_getInstanceMethod(cls, name) != nullptr;
}

BOOL class_addIvar(Class cls, const char *name, std::size_t size, std::uint8_t alignment,
                   const char *types) {
  if (!cls || cls->meta || cls->registered || !name || size == 0 ||
      class_getInstanceVariable(cls, name))
    return false;
  std::size_t align = std::size_t{1} << alignment;
  std::size_t start = (cls->extraBytes + align - 1) / align * align;
  // Offsets count from the object pointer, which lies inside the stand-in
  // class's C++ object; instance variables follow that object.
  std::ptrdiff_t base = static_cast<std::ptrdiff_t>(platform::alignedNativeSize(cls->nativeSize)) -
                        platform::objectPointerOffset();
  cls->ivars.push_back({name, types ? types : "", base + static_cast<std::ptrdiff_t>(start), size});
  cls->extraBytes = start + size;
  return true;
}

Ivar class_getInstanceVariable(Class cls, const char *name) {
  for (; cls && name; cls = cls->superclass)
    for (auto &ivar : cls->ivars)
      if (ivar.name == name)
        return &ivar;
  return nullptr;
}

BOOL class_addProtocol(Class cls, Protocol *protocol) {
  if (!cls || !protocol || class_conformsToProtocol(cls, protocol))
    return false;
  std::unique_lock lock(registry().mutex);
  cls->protocols.push_back(protocol);
  return true;
}

BOOL class_conformsToProtocol(Class cls, Protocol *protocol) {
  if (!cls || !protocol)
    return false;
  std::shared_lock lock(registry().mutex);
  for (Protocol *adopted : cls->protocols)
    if (incorporates(adopted, protocol))
      return true;
  return false;
}

Protocol **class_copyProtocolList(Class cls, unsigned int *count) {
  std::shared_lock lock(registry().mutex);
  return copyProtocolList(cls ? cls->protocols : std::vector<Protocol *>{}, count);
}

Protocol *objc_getProtocol(const char *name) {
  if (!name)
    return nullptr;
  std::shared_lock lock(registry().mutex);
  auto it = registry().protocols.find(name);
  return it == registry().protocols.end() ? nullptr : it->second;
}

Protocol *objc_allocateProtocol(const char *name) {
  if (!name || objc_getProtocol(name))
    return nullptr;
  auto *protocol = new objc_protocol;
  protocol->name = name;
  return protocol;
}

void objc_registerProtocol(Protocol *protocol) {
  if (!protocol)
    return;
  auto *record = static_cast<objc_protocol *>(protocol);
  std::unique_lock lock(registry().mutex);
  if (registry().protocols.emplace(record->name, protocol).second)
    record->registered = true;
}

void protocol_addProtocol(Protocol *protocol, Protocol *addition) {
  if (!protocol || !addition)
    return;
  auto *record = static_cast<objc_protocol *>(protocol);
  std::unique_lock lock(registry().mutex);
  if (!record->registered)
    record->protocols.push_back(addition);
}

BOOL protocol_conformsToProtocol(Protocol *protocol, Protocol *other) {
  if (!protocol || !other)
    return false;
  std::shared_lock lock(registry().mutex);
  return incorporates(protocol, other);
}

Protocol **protocol_copyProtocolList(Protocol *protocol, unsigned int *count) {
  std::shared_lock lock(registry().mutex);
  return copyProtocolList(protocol ? static_cast<objc_protocol *>(protocol)->protocols
                                   : std::vector<Protocol *>{},
                          count);
}

const char *protocol_getName(Protocol *protocol) {
  return protocol ? static_cast<objc_protocol *>(protocol)->name.c_str() : nullptr;
}

IMP method_getImplementation(Method method) { return method ? method->imp : nullptr; }
const char *method_getTypeEncoding(Method method) {
  return method ? method->types.c_str() : nullptr;
}
SEL method_getName(Method method) { return method ? method->name : nullptr; }

std::ptrdiff_t ivar_getOffset(Ivar ivar) { return ivar ? ivar->offset : 0; }
const char *ivar_getName(Ivar ivar) { return ivar ? ivar->name.c_str() : nullptr; }

// Nil for an object that alloc has not yet given its class.
Class object_getClass(id object) { return object ? object->isa : nullptr; }

Class object_setClass(id object, Class cls) {
  if (!object)
    return nullptr;
  Class previous = object_getClass(object);
  object->isa = cls;
  return previous;
}

const char *object_getClassName(id object) { return class_getName(object_getClass(object)); }

IMP objc_msg_lookup(id receiver, SEL selector) {
  return platform::lookUpMessage(receiver, object_getClass(receiver), selector).imp;
}

IMP objc_msg_lookup_super(objc_super *super, SEL selector) {
  return platform::lookUpMessage(super->receiver, super->super_class, selector).imp;
}

} // extern "C"
