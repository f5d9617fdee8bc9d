#include "objc/NSObject.h"

#include <mutex>
#include <unordered_map>

namespace {
// Each weak location with the object it refers to; the entry outlives the
// object and reads as nil once deallocation has begun.
struct WeakTable {
  std::mutex mutex;
  std::unordered_map<id *, std::weak_ptr<NSObject>> locations;
};

WeakTable &table() {
  static auto *const weak = new WeakTable;
  return *weak;
}
} // namespace

extern "C" {

id objc_storeWeak(id *location, id object) {
  auto strong = NSObject::fromObject(object);
  auto &weak = table();
  std::lock_guard lock(weak.mutex);
  if (strong)
    weak.locations[location] = strong;
  else
    weak.locations.erase(location);
  *location = strong ? object : nullptr;
  return *location;
}

id objc_loadWeak(id *location) {
  NSObjectRef strong;
  {
    auto &weak = table();
    std::lock_guard lock(weak.mutex);
    auto it = weak.locations.find(location);
    if (it != weak.locations.end())
      strong = it->second.lock();
    if (!strong)
      *location = nullptr;
  }
  if (!strong)
    return nullptr;
  // Kept alive to the end of the caller's pool, as the platform does.
  strong->retain();
  strong->autorelease();
  return strong->objcObject();
}
}
