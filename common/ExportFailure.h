#pragma once

// Says on stderr, in one line, that an export's work stopped at an exception
// (the platform raises its exceptions as C++ ones), naming it, and that the
// export answered its failure value; the exception is the call's reason.
// Called only inside a handler.
void reportExportStopped() noexcept;

// Runs the work; true once it has run to its end, false, reported, when it
// threw. Nothing thrown leaves: the work runs on the main thread, where an
// exception escaping into the main queue would end the process.
template <class Work> bool runToEnd(Work &work) noexcept {
  try {
    work();
    return true;
  } catch (...) {
    reportExportStopped();
  }
  return false;
}
