#pragma once

#include "objc/runtime.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>

class NSObject;

// A strong reference to any object, as the stand-in's C++ side holds them.
using NSObjectRef = std::shared_ptr<NSObject>;

namespace platform {
// Makes an instance of a stand-in class with room for extraBytes of
// instance variables after it, zeroed; the runtime sets its class. Nil for
// classes that cannot be made without arguments.
using InstanceFactory = NSObject *(*)(std::size_t extraBytes);
// Where the object pointer (the objc_object) lies inside an NSObject.
std::ptrdiff_t objectPointerOffset();
// The C++ object rounded up to where run-time instance variables begin.
constexpr std::size_t alignedNativeSize(std::size_t size) { return (size + 15) / 16 * 16; }
// Sends dealloc once the last strong reference has gone.
struct DeallocDeleter {
  void operator()(NSObject *object) const;
};
} // namespace platform

// The root class. The stand-in's objects live by shared ownership on the
// C++ side; retains sent through the runtime keep an object alive besides,
// and it is deallocated (dealloc sent) when both have let go.
class NSObject : public objc_object, public std::enable_shared_from_this<NSObject> {
public:
  NSObject();
  NSObject(const NSObject &) = delete;
  NSObject &operator=(const NSObject &) = delete;
  virtual ~NSObject();

  // Objects made and not yet freed, in the whole process.
  static std::size_t liveCount();

  static Class classObject();
  // The runtime's class of this object, which may be a subclass made at run
  // time.
  Class objcClass() const { return object_getClass(const_cast<NSObject *>(this)->objcObject()); }

  bool isKindOfClass(Class cls) const;
  bool isMemberOfClass(Class cls) const;
  virtual bool respondsToSelector(std::string_view selector) const;

  // The object as the runtime sees it, and the untyped handle a host passes
  // around for it.
  id objcObject() { return static_cast<objc_object *>(this); }
  void *handle() { return objcObject(); }
  // The strong reference an object pointer or handle stands for: nil for
  // null, a class object or an object being deallocated.
  static NSObjectRef fromHandle(const void *handle);
  static NSObjectRef fromObject(id object);

  void retain();
  void release();
  // Balanced by the innermost autorelease pool of this thread.
  void autorelease();
  unsigned retainCount() const;
  // Made by +alloc, whose caller owns a reference of the runtime's; else
  // made on the C++ side, where shared references alone hold it.
  bool allocatedByMessage() const { return allocatedByMessage_; }
  void setAllocatedByMessage() { allocatedByMessage_ = true; }

  template <class T> std::shared_ptr<T> self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  template <class T> std::weak_ptr<T> weakSelf() {
    return std::static_pointer_cast<T>(shared_from_this());
  }

  // Frees the object's memory once dealloc has run to the root class.
  void destroy();

private:
  unsigned retains_ = 0;
  NSObjectRef retainedSelf_;
  bool allocatedByMessage_ = false;
};

// The object allocation the platform does for +alloc; the caller then sends
// the class's initialiser.
template <class T, class... Args> std::shared_ptr<T> alloc(Args &&...args) {
  void *memory = ::operator new(sizeof(T));
  T *object = new (memory) T(std::forward<Args>(args)...);
  object->isa = T::classObject();
  return std::shared_ptr<T>(object, platform::DeallocDeleter{});
}

// Conveniences for the stand-in's C++ side and its tests.
Class NSClassFromString(std::string_view name);
std::string NSStringFromClass(Class cls);

// A checked downcast: nil unless the object is of class T or a subclass.
template <class T> std::shared_ptr<T> objc_cast(const NSObjectRef &object) {
  if (!object || !object->isKindOfClass(T::classObject()))
    return nullptr;
  return std::static_pointer_cast<T>(object);
}

namespace platform {
Class defineStandInClass(const char *name, Class superclass, std::size_t nativeSize,
                         InstanceFactory factory);
void addStandInMethod(Class cls, const char *selector, IMP imp, const char *types);
// The class's messages and those of the stand-in's subclasses made after it,
// to instances and to the class, need the main thread.
void markMainThreadOnly(Class cls);
// The class exists from that system version on: lookups by name on an older
// system find none.
void markIntroducedIn(Class cls, std::int64_t major, std::int64_t minor);
void markAddedByTest(Class cls);
void forgetClassesAddedByTests();

template <class T> NSObject *makeInstance(std::size_t extraBytes) {
  if constexpr (std::is_default_constructible_v<T>) {
    std::size_t size = alignedNativeSize(sizeof(T));
    void *memory = ::operator new(size + extraBytes);
    std::memset(static_cast<char *>(memory) + size, 0, extraBytes);
    return new (memory) T();
  } else {
    (void)extraBytes;
    return nullptr;
  }
}
} // namespace platform

// Declares the runtime class of a C++ class deriving from NSObject.
#define NS_CLASS(Self, Super)                                                                      \
public:                                                                                            \
  static Class classObject();                                                                      \
                                                                                                   \
private:

// Defines the class in the runtime, registered by name when the image is
// loaded, and opens the body that adds its methods: NS_IMPLEMENT_CLASS(A, B)
// { platform::method<&A::frame>(cls, "frame"); ... }
#define NS_IMPLEMENT_CLASS(Self, Super) NS_IMPLEMENT_CLASS_NAMED(Self, Super, #Self)

// The same under another name in the runtime, for a class the platform keeps
// private behind a public protocol that has the C++ class's name, or one
// whose name the stand-in's C++ side gives to a value type.
#define NS_IMPLEMENT_CLASS_NAMED(Self, Super, Name)                                                \
  static void Self##AddMethods(Class cls);                                                         \
  Class Self::classObject() {                                                                      \
    static const Class cls = [] {                                                                  \
      Class c = ::platform::defineStandInClass(Name, Super::classObject(), sizeof(Self),           \
                                               &::platform::makeInstance<Self>);                   \
      Self##AddMethods(c);                                                                         \
      return c;                                                                                    \
    }();                                                                                           \
    return cls;                                                                                    \
  }                                                                                                \
  [[maybe_unused]] static const Class Self##Registered = Self::classObject();                      \
  static void Self##AddMethods([[maybe_unused]] Class cls)
