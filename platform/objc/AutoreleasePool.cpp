#include "objc/AutoreleasePool.h"

#include "objc/NSObject.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
struct PoolStack {
  PoolStack() { objects.reserve(4096); }
  std::vector<id> objects;
  std::size_t depth = 0;
};

PoolStack &stack() {
  static thread_local PoolStack pools;
  return pools;
}
} // namespace

namespace platform {

std::size_t autoreleasePoolPush() {
  auto &pools = stack();
  ++pools.depth;
  return pools.objects.size();
}

void autoreleasePoolPop(std::size_t mark) {
  auto &pools = stack();
  // Releasing may autorelease more (a dealloc, say); they belong to this
  // pool too.
  while (pools.objects.size() > mark) {
    id object = pools.objects.back();
    pools.objects.pop_back();
    static_cast<NSObject *>(object)->release();
  }
  if (pools.depth > 0)
    --pools.depth;
}

void autoreleaseObject(id object) {
  auto &pools = stack();
  if (pools.depth == 0) {
    // As on the platform, where the object leaks with this warning.
    std::fprintf(stderr, "objc: %s %p autoreleased with no pool in place - just leaking\n",
                 object_getClassName(object), static_cast<void *>(object));
    return;
  }
  pools.objects.push_back(object);
}

} // namespace platform

extern "C" {

// The token is the mark, offset by one so that no token is null.
void *objc_autoreleasePoolPush(void) {
  return reinterpret_cast<void *>(platform::autoreleasePoolPush() + 1);
}

void objc_autoreleasePoolPop(void *token) {
  platform::autoreleasePoolPop(reinterpret_cast<std::uintptr_t>(token) - 1);
}
}
