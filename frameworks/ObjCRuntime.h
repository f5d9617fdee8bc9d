#pragma once

// The runtime as the libraries use it: selectors and classes looked up once,
// owned and weak references, and classes of their own made at run time.

#include "Messaging.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

// The version of the C++ state behind the classes a library makes: a
// library's build gives its own.
#ifndef OWN_CLASSES_VERSION
#define OWN_CLASSES_VERSION "0"
#endif

#if defined(__APPLE__)
// The runtime exports its pools' C API without declaring it in a public
// header.
extern "C" void *objc_autoreleasePoolPush(void);
extern "C" void objc_autoreleasePoolPop(void *token);
#endif

namespace objc {

// Every wrapper of the projection is an Object: an opaque type whose
// pointer is the object itself. Wrappers hold no data.
class Object {
public:
  Object() = delete;
  Object(const Object &) = delete;
  Object &operator=(const Object &) = delete;

  id object() const { return reinterpret_cast<id>(const_cast<Object *>(this)); }
};

template <class T> T *as(const void *object) {
  return reinterpret_cast<T *>(const_cast<void *>(object));
}

template <FixedString Name> SEL selector() {
  static const SEL cached = sel_registerName(Name.text);
  return cached;
}

template <FixedString Name> Class classNamed() {
  static const Class cached = objc_lookUpClass(Name.text);
  return cached;
}

// msg<R, "setFrame:display:">(window, frame, true)
template <class R, FixedString Selector, class... A> R msg(const void *receiver, A... arguments) {
  return send<R>(receiver, selector<Selector>(), arguments...);
}

// A strong reference that sends retain and release as it is copied and
// dropped. adopt takes over a reference the caller owns (from alloc, new,
// copy); retain takes a new one.
template <class T> class Owned {
public:
  Owned() = default;
  Owned(std::nullptr_t) {}
  static Owned adopt(T *object) {
    Owned owned;
    owned.object_ = object;
    return owned;
  }
  static Owned retain(T *object) {
    msg<id, "retain">(object);
    return adopt(object);
  }
  Owned(const Owned &other) : object_(other.object_) { msg<id, "retain">(object_); }
  Owned(Owned &&other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  Owned &operator=(Owned other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }
  ~Owned() { msg<void, "release">(object_); }

  T *get() const { return object_; }
  T *operator->() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }
  operator T *() const { return object_; }

private:
  T *object_ = nullptr;
};

// A weak reference through the runtime's weak API: it reads nil once the
// object has begun to be deallocated. What load returns lives until the
// current autorelease pool drains.
template <class T> class Weak {
public:
  Weak() = default;
  explicit Weak(T *object) { objc_storeWeak(&location_, reinterpret_cast<id>(object)); }
  Weak(const Weak &other) { objc_storeWeak(&location_, objc_loadWeak(&other.location_)); }
  Weak &operator=(const Weak &other) {
    objc_storeWeak(&location_, objc_loadWeak(&other.location_));
    return *this;
  }
  ~Weak() { objc_storeWeak(&location_, nullptr); }

  T *load() const { return reinterpret_cast<T *>(objc_loadWeak(&location_)); }

private:
  mutable id location_ = nullptr;
};

// A pool for autoreleased objects, for the scope of a piece of work.
class AutoreleasePool {
public:
  AutoreleasePool() : token_(objc_autoreleasePoolPush()) {}
  ~AutoreleasePool() { objc_autoreleasePoolPop(token_); }
  AutoreleasePool(const AutoreleasePool &) = delete;
  AutoreleasePool &operator=(const AutoreleasePool &) = delete;

private:
  void *token_;
};

// Makes a class at run time: methods written as plain functions taking the
// receiver and the selector first, their type encodings worked out from
// their C++ signatures. A class of the name made by another copy of the
// library, of this version, is taken as it is; one of another version, or
// of an older copy that does not say, is left alone and this one is made
// under the name with the version appended, so that no copy runs another's
// methods over its own state.
class ClassBuilder {
public:
  ClassBuilder(const char *name, Class superclass) : name_(name) {
    cls_ = objc_allocateClassPair(superclass, name, 0);
    if (!cls_ && !isOfThisVersion(objc_lookUpClass(name))) {
      versionedName(name);
      cls_ = objc_allocateClassPair(superclass, versionedName_, 0);
    }
    if (cls_)
      classMethod("ownClassesVersion", &version);
  }

  // False when a class of that name and version exists already (then
  // nothing is made).
  bool isNew() const { return cls_ != nullptr; }

  template <class R, class... A>
  ClassBuilder &method(const char *selectorName, R (*implementation)(id, SEL, A...)) {
    class_addMethod(cls_, sel_registerName(selectorName), reinterpret_cast<IMP>(implementation),
                    methodEncoding<R, A...>());
    return *this;
  }
  template <class R, class... A>
  ClassBuilder &classMethod(const char *selectorName, R (*implementation)(id, SEL, A...)) {
    class_addMethod(object_getClass(reinterpret_cast<id>(cls_)), sel_registerName(selectorName),
                    reinterpret_cast<IMP>(implementation), methodEncoding<R, A...>());
    return *this;
  }
  // An instance variable holding a pointer.
  ClassBuilder &pointerIvar(const char *ivarName) {
    class_addIvar(cls_, ivarName, sizeof(void *), alignof(void *) == 8 ? 3 : 2, "^v");
    return *this;
  }
  // The registered class; the existing one of this version when the name
  // was taken.
  Class registerClass() {
    if (!cls_)
      return objc_lookUpClass(versionedName_[0] ? versionedName_ : name_);
    objc_registerClassPair(cls_);
    return cls_;
  }

private:
  static const char *version(id, SEL) { return OWN_CLASSES_VERSION; }

  static bool isOfThisVersion(Class existing) {
    auto *cls = reinterpret_cast<id>(existing);
    return existing &&
           msg<bool, "respondsToSelector:">(cls, sel_registerName("ownClassesVersion")) &&
           std::strcmp(msg<const char *, "ownClassesVersion">(cls), OWN_CLASSES_VERSION) == 0;
  }

  // The name with "_" and the version after it, built without the C++
  // string library, which the Mac build does not link.
  void versionedName(const char *name) {
    std::size_t length = std::strlen(name), version = std::strlen(OWN_CLASSES_VERSION);
    if (length + 1 + version >= sizeof versionedName_) {
      std::fprintf(stderr, "class name %s is too long to carry its version\n", name);
      std::abort();
    }
    std::memcpy(versionedName_, name, length);
    versionedName_[length] = '_';
    std::memcpy(versionedName_ + length + 1, OWN_CLASSES_VERSION, version + 1);
  }

  Class cls_;
  const char *name_;
  char versionedName_[128] = {};
};

// The C++ state a run-time class keeps behind one pointer-sized instance
// variable.
// A class without it (another copy's) would give offset 0, the object's
// isa: that ends the process rather than write there.
template <class State> State *&instanceState(id self, const char *ivarName) {
  Ivar ivar = class_getInstanceVariable(object_getClass(self), ivarName);
  if (!ivar) {
    std::fprintf(stderr, "an object of another class has no instance variable %s\n", ivarName);
    std::abort();
  }
  return *reinterpret_cast<State **>(reinterpret_cast<char *>(self) + ivar_getOffset(ivar));
}

} // namespace objc
