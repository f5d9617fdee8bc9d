#include "objc/AssociatedObjects.h"

#include "objc/NSObject.h"

#include <map>
#include <mutex>
#include <vector>

namespace {
// Values an object carries, by key; retained values are released when they
// are replaced or the object is deallocated.
struct Association {
  id value;
  bool retained;
};

struct Associations {
  std::mutex mutex;
  std::map<id, std::map<const void *, Association>> byObject;
};

Associations &associations() {
  static auto *const table = new Associations;
  return *table;
}

void releaseValues(const std::vector<Association> &values) {
  for (const Association &association : values)
    if (association.retained && association.value)
      static_cast<NSObject *>(association.value)->release();
}
} // namespace

namespace platform {
void removeAssociations(id object) {
  std::vector<Association> released;
  {
    auto &table = associations();
    std::lock_guard lock(table.mutex);
    auto it = table.byObject.find(object);
    if (it == table.byObject.end())
      return;
    for (auto &[key, association] : it->second)
      released.push_back(association);
    table.byObject.erase(it);
  }
  releaseValues(released);
}
} // namespace platform

extern "C" {

void objc_setAssociatedObject(id object, const void *key, id value, objc_AssociationPolicy policy) {
  if (!object || !key)
    return;
  bool retained = value && policy != OBJC_ASSOCIATION_ASSIGN;
  if (retained)
    static_cast<NSObject *>(value)->retain();
  std::vector<Association> released;
  {
    auto &table = associations();
    std::lock_guard lock(table.mutex);
    auto &values = table.byObject[object];
    auto it = values.find(key);
    if (it != values.end()) {
      released.push_back(it->second);
      values.erase(it);
    }
    if (value)
      values[key] = {value, retained};
    if (values.empty())
      table.byObject.erase(object);
  }
  releaseValues(released);
}

id objc_getAssociatedObject(id object, const void *key) {
  auto &table = associations();
  std::lock_guard lock(table.mutex);
  auto it = table.byObject.find(object);
  if (it == table.byObject.end())
    return nullptr;
  auto value = it->second.find(key);
  return value == it->second.end() ? nullptr : value->second.value;
}

void objc_removeAssociatedObjects(id object) { platform::removeAssociations(object); }
}
