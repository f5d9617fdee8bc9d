#include "foundation/NSDictionary.h"

#include "objc/Methods.h"
#include "objc/NSException.h"

namespace {

[[noreturn]] void invalidArgument(const char *reason) {
  NSException::raise(NSInvalidArgumentException, reason);
}

NSUInteger hashOf(const NSObjectRef &key) {
  return platform::sendMessage<NSUInteger>(key->objcObject(), "hash");
}

// An empty dictionary of the receiving class, not owned by the caller.
id emptyDictionary(id cls, SEL) {
  id dictionary = platform::sendMessage<id>(platform::sendMessage<id>(cls, "alloc"), "init");
  static_cast<NSObject *>(dictionary)->autorelease();
  return dictionary;
}

} // namespace

NSDictionary::Entries::const_iterator NSDictionary::find(const NSObjectRef &key,
                                                         NSUInteger hash) const {
  auto [first, last] = entries_.equal_range(hash);
  for (auto it = first; it != last; ++it)
    if (platform::sendMessage<bool>(key->objcObject(), "isEqual:", it->second.key->objcObject()))
      return it;
  return entries_.end();
}

NSObjectRef NSDictionary::objectForKey(const NSObjectRef &key) const {
  if (!key)
    return nullptr;
  auto it = find(key, hashOf(key));
  return it == entries_.end() ? nullptr : it->second.object;
}

void NSMutableDictionary::setObjectForKey(const NSObjectRef &object, const NSObjectRef &key) {
  if (!object)
    invalidArgument("*** -[NSMutableDictionary setObject:forKey:]: object cannot be nil");
  if (!key)
    invalidArgument("*** -[NSMutableDictionary setObject:forKey:]: key cannot be nil");
  NSUInteger hash = hashOf(key);
  if (auto it = find(key, hash); it != entries_.end())
    entries_.erase(it);
  id copied = platform::sendMessage<id>(key->objcObject(), "copy");
  NSObjectRef held = NSObject::fromObject(copied);
  static_cast<NSObject *>(copied)->release();
  entries_.emplace(hash, Entry{std::move(held), object});
}

void NSMutableDictionary::removeObjectForKey(const NSObjectRef &key) {
  if (!key)
    invalidArgument("*** -[NSMutableDictionary removeObjectForKey:]: key cannot be nil");
  if (auto it = find(key, hashOf(key)); it != entries_.end())
    entries_.erase(it);
}

NS_IMPLEMENT_CLASS(NSDictionary, NSObject) {
  using namespace platform;
  rawClassMethod<&emptyDictionary>(cls, "dictionary");
  method<&NSDictionary::objectForKey>(cls, "objectForKey:");
  method<&NSDictionary::count>(cls, "count");
}

NS_IMPLEMENT_CLASS(NSMutableDictionary, NSDictionary) {
  using namespace platform;
  method<&NSMutableDictionary::setObjectForKey>(cls, "setObject:forKey:");
  method<&NSMutableDictionary::removeObjectForKey>(cls, "removeObjectForKey:");
}
