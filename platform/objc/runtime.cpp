#include "objc/runtime.h"

#include "ProcessState.h"
#include "objc/NSObject.h"

#include <algorithm>
#include <cstdio>

bool objc_registerClassPair(Class cls) {
  auto &registry = platform::state().classes;
  std::lock_guard lock(registry.mutex);
  auto [it, inserted] = registry.byName.emplace(cls->name, cls);
  if (!inserted && it->second != cls) {
    std::fprintf(stderr,
                 "objc: class %s is registered twice; the first registration "
                 "is used\n",
                 cls->name.c_str());
    return false;
  }
  return inserted;
}

Class NSClassFromString(std::string_view name) {
  auto &registry = platform::state().classes;
  std::lock_guard lock(registry.mutex);
  auto it = registry.byName.find(std::string(name));
  return it == registry.byName.end() ? nullptr : it->second;
}

std::string NSStringFromClass(Class cls) { return cls ? cls->name : ""; }

bool class_respondsToSelector(Class cls, std::string_view selector) {
  for (; cls; cls = cls->superclass)
    if (std::find(cls->selectors.begin(), cls->selectors.end(), selector) != cls->selectors.end())
      return true;
  return false;
}

Class NSObject::classObject() {
  static const objc_class cls{"NSObject", nullptr, {"init", "description"}};
  return &cls;
}

bool NSObject::isKindOfClass(Class cls) const {
  for (Class c = objcClass(); c; c = c->superclass)
    if (c == cls)
      return true;
  return false;
}

bool NSObject::respondsToSelector(std::string_view selector) const {
  return class_respondsToSelector(objcClass(), selector);
}

id NSObject::fromHandle(void *handle) {
  if (!handle)
    return nullptr;
  return static_cast<NSObject *>(handle)->weak_from_this().lock();
}

[[maybe_unused]] static const bool NSObjectRegistered =
    objc_registerClassPair(NSObject::classObject());
