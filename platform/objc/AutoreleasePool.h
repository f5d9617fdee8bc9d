#pragma once

#include "objc/runtime.h"

#include <cstddef>

namespace platform {
// The thread's pool stack: push marks where a pool begins, pop releases
// what was autoreleased since, newest first.
std::size_t autoreleasePoolPush();
void autoreleasePoolPop(std::size_t mark);
void autoreleaseObject(id object);

// A pool for the scope of one piece of main-thread work.
class AutoreleaseScope {
public:
  AutoreleaseScope() : mark_(autoreleasePoolPush()) {}
  ~AutoreleaseScope() { autoreleasePoolPop(mark_); }
  AutoreleaseScope(const AutoreleaseScope &) = delete;
  AutoreleaseScope &operator=(const AutoreleaseScope &) = delete;

private:
  std::size_t mark_;
};
} // namespace platform
