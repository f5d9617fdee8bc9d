#pragma once

#include "ExportFailure.h"
#include "ExportReason.h"
#include "QuorMainSync.h"

// Runs the work on the main thread for the calling thread, which waits: a
// reason the work gives is the caller's. True once the work has run to its
// end; false, reported, when it threw or the library was shut down.
template <class Work> bool runForCaller(Work &work) {
  Reason &caller = reasonOfThisThread();
  bool ran = false;
  auto closure = [&] {
    ReasonTarget scope(caller);
    ran = runToEnd(work);
  };
  if (!QuorMainSync(closure))
    failBecause("the library was shut down: its calls no longer wait for the main thread");
  return ran;
}
