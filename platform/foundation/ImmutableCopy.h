#pragma once

#include "objc/NSObject.h"

namespace platform {
// -copy of an immutable object: the object itself, owned once more.
inline id copyImmutable(id self, SEL) {
  static_cast<NSObject *>(self)->retain();
  return self;
}
} // namespace platform
