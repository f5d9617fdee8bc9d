#pragma once

#include "MainThreadHop.h"

// Runs the closure on the main thread and returns once it has run; false,
// the closure not run, once the library's waits have been given up. The
// closure stays on the caller's stack.
template <class Closure> bool QuorMainSync(Closure &closure) {
  return hopToMainThread(&closure, [](void *context) { (*static_cast<Closure *>(context))(); });
}
