#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"

#include <unordered_map>

// Objects by key. Keys are equal as isEqual: says, found by their hash, so
// numbers and strings match by value.
class NSDictionary : public NSObject {
  NS_CLASS(NSDictionary, NSObject)

public:
  NSObjectRef objectForKey(const NSObjectRef &key) const;
  NSUInteger count() const { return entries_.size(); }

protected:
  struct Entry {
    NSObjectRef key;
    NSObjectRef object;
  };
  using Entries = std::unordered_multimap<NSUInteger, Entry>;

  Entries::const_iterator find(const NSObjectRef &key, NSUInteger hash) const;

  Entries entries_;
};

class NSMutableDictionary : public NSDictionary {
  NS_CLASS(NSMutableDictionary, NSDictionary)

public:
  // Holds the object and a copy of the key, as the platform does. A nil
  // object or key raises.
  void setObjectForKey(const NSObjectRef &object, const NSObjectRef &key);
  void removeObjectForKey(const NSObjectRef &key);
};
