#pragma once

// Says on stderr, in one line, that an export's work stopped at an exception
// (the platform raises its exceptions as C++ ones), naming it, and that the
// export answered its failure value; the exception is the call's reason.
// Called only inside a handler.
void reportExportStopped() noexcept;

// Says on stderr, in one line, that work the platform called back outside
// any export (a notification, a timer, main-queue work, the GPU's
// completion) stopped at an exception, naming it. Called only inside a
// handler.
void reportCallbackStopped() noexcept;

// Runs work the platform calls back; what it throws is reported and goes no
// further, as on a Mac it would end the process.
template <class Work> void runCallback(Work &&work) noexcept {
  try {
    work();
  } catch (...) {
    reportCallbackStopped();
  }
}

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
