#pragma once

#include "dispatch/DispatchCallables.h"
#include "foundation/NSThread.h"

// Runs the closure on the main thread and returns once it has run: at once
// when the caller already is the main thread, otherwise by a synchronous hop
// onto the main queue. The closure stays on the caller's stack.
template <class Closure> void QuorMainSync(Closure &closure) {
  if (NSThread::isMainThread())
    closure();
  else
    platform::dispatchSync(dispatch_get_main_queue(), closure);
}
