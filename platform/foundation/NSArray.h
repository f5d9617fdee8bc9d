#pragma once

#include "foundation/CGGeometry.h"
#include "objc/NSObject.h"

#include <memory>
#include <vector>

// An immutable list of objects, each held strongly.
class NSArray : public NSObject {
  NS_CLASS(NSArray, NSObject)

public:
  NSArray() = default;
  explicit NSArray(std::vector<NSObjectRef> objects) : objects_(std::move(objects)) {}

  NSUInteger count() const { return objects_.size(); }
  // An index past the end raises, as on the platform.
  NSObjectRef objectAtIndex(NSUInteger index) const;
  NSObjectRef objectAtIndexedSubscript(NSUInteger index) const { return objectAtIndex(index); }
  // Nil when empty.
  NSObjectRef firstObject() const;
  const std::vector<NSObjectRef> &objects() const { return objects_; }

private:
  std::vector<NSObjectRef> objects_;
};
