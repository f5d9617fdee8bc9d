#include "objc/KeyValueObserving.h"

#include "foundation/NSDictionary.h"
#include "foundation/NSNumber.h"
#include "foundation/NSString.h"
#include "objc/Methods.h"
#include "objc/NSException.h"

#include <cstdio>
#include <cstdlib>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace {

constexpr std::uint64_t kObservingOptionInitial = 4;
constexpr NSInteger kChangeSetting = 1;

// The observer is not retained, as on the platform: it must remove itself
// before it goes. The weak reference only tells that it has gone.
struct Registration {
  id observer;
  std::weak_ptr<NSObject> alive;
  std::string key;
  void *context;
};

struct Registrations {
  std::mutex mutex;
  std::map<id, std::vector<Registration>> byObject;
};

Registrations &registrations() {
  static auto *const table = new Registrations;
  return *table;
}

std::string keyOf(id keyPath) {
  if (!keyPath)
    NSException::raise(NSInvalidArgumentException, "a nil key path was given to observe");
  return platform::stringFromObject(keyPath);
}

void tell(const Registration &r, id object) {
  // The platform sends to freed memory here; the stand-in says so instead.
  if (r.alive.expired()) {
    std::fprintf(stderr,
                 "objc: an observer of %s's \"%s\" was deallocated while it was registered\n",
                 object_getClassName(object), r.key.c_str());
    std::abort();
  }
  auto change = alloc<NSMutableDictionary>();
  change->setObjectForKey(NSNumber::numberWithInteger(kChangeSetting),
                          NSString::stringWithUTF8String("kind"));
  platform::sendMessage(r.observer, "observeValueForKeyPath:ofObject:change:context:",
                        platform::objectFromString(r.key), object, change->objcObject(), r.context);
}

void addObserver(id self, SEL, id observer, id keyPath, std::uint64_t options, void *context) {
  std::string key = keyOf(keyPath);
  if (!observer)
    return;
  Registration made{observer, NSObject::fromObject(observer), key, context};
  {
    auto &table = registrations();
    std::lock_guard lock(table.mutex);
    table.byObject[self].push_back(made);
  }
  if (options & kObservingOptionInitial)
    tell(made, self);
}

// The newest matching registration goes; none raises, as on the platform.
void remove(id self, id observer, id keyPath, bool anyContext, void *context) {
  std::string key = keyOf(keyPath);
  {
    auto &table = registrations();
    std::lock_guard lock(table.mutex);
    auto &list = table.byObject[self];
    for (auto it = list.rbegin(); it != list.rend(); ++it)
      if (it->observer == observer && it->key == key && (anyContext || it->context == context)) {
        list.erase(std::next(it).base());
        if (list.empty())
          table.byObject.erase(self);
        return;
      }
  }
  NSException::raise(NSRangeException, "Cannot remove an observer for the key path \"" + key +
                                           "\" from " + object_getClassName(self) +
                                           " because it is not registered as an observer.");
}

void removeObserver(id self, SEL, id observer, id keyPath) {
  remove(self, observer, keyPath, true, nullptr);
}

void removeObserverWithContext(id self, SEL, id observer, id keyPath, void *context) {
  remove(self, observer, keyPath, false, context);
}

[[maybe_unused]] const bool registered = [] {
  Class cls = NSObject::classObject();
  platform::rawMethod<&addObserver>(cls, "addObserver:forKeyPath:options:context:");
  platform::rawMethod<&removeObserver>(cls, "removeObserver:forKeyPath:");
  platform::rawMethod<&removeObserverWithContext>(cls, "removeObserver:forKeyPath:context:");
  return true;
}();

} // namespace

namespace platform {

void didChangeValueForKey(id object, const char *key) {
  std::vector<Registration> heard;
  {
    auto &table = registrations();
    std::lock_guard lock(table.mutex);
    auto it = table.byObject.find(object);
    if (it == table.byObject.end())
      return;
    for (const Registration &r : it->second)
      if (r.key == key)
        heard.push_back(r);
  }
  for (const Registration &r : heard)
    tell(r, object);
}

void removeKeyValueObservers(id object) {
  auto &table = registrations();
  std::lock_guard lock(table.mutex);
  table.byObject.erase(object);
}

} // namespace platform
