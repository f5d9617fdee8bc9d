#pragma once

#include "frameworks/Dispatch.h"
#include "frameworks/Foundation.h"

// Runs the closure on the main thread and returns once it has run: at once
// when the caller already is the main thread, otherwise by a synchronous hop
// onto the main queue. The closure stays on the caller's stack.
template <class Closure> void QuorMainSync(Closure &closure) {
  if (NS::Thread::isMainThread())
    closure();
  else
    dispatch_sync_f(dispatch_get_main_queue(), &closure,
                    [](void *context) { (*static_cast<Closure *>(context))(); });
}
