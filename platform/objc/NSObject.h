#pragma once

#include "objc/runtime.h"

#include <memory>
#include <string_view>

class NSObject : public std::enable_shared_from_this<NSObject> {
public:
  NSObject() = default;
  NSObject(const NSObject &) = delete;
  NSObject &operator=(const NSObject &) = delete;
  virtual ~NSObject() = default;

  static Class classObject();
  virtual Class objcClass() const { return classObject(); }

  bool isKindOfClass(Class cls) const;
  bool isMemberOfClass(Class cls) const { return objcClass() == cls; }
  virtual bool respondsToSelector(std::string_view selector) const;

  // The untyped handle a host passes around for this object, and the strong
  // reference it turns back into (nil for null or an object being destroyed).
  void *handle() { return this; }
  static id fromHandle(void *handle);

  template <class T> std::shared_ptr<T> self() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
  template <class T> std::weak_ptr<T> weakSelf() {
    return std::static_pointer_cast<T>(shared_from_this());
  }
};

// The object allocation the platform does for +alloc; the caller then sends
// the class's initialiser.
template <class T, class... Args> std::shared_ptr<T> alloc(Args &&...args) {
  return std::make_shared<T>(std::forward<Args>(args)...);
}

// A checked downcast: nil unless the object is of class T or a subclass.
template <class T> std::shared_ptr<T> objc_cast(const id &object) {
  if (!object || !object->isKindOfClass(T::classObject()))
    return nullptr;
  return std::static_pointer_cast<T>(object);
}
