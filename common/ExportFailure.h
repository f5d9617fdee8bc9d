#pragma once

#include <exception>

// Says on stderr, in one line, that an export's work stopped at an exception
// (the platform raises its exceptions as C++ ones) and that the export
// answered its failure value.
void reportExportStopped(const std::exception *exception) noexcept;

// Runs the work; true once it has run to its end, false, reported, when it
// threw. Nothing thrown leaves: the work runs on the main thread, where an
// exception escaping into the main queue would end the process.
template <class Work> bool runToEnd(Work &work) noexcept {
  try {
    work();
    return true;
  } catch (const std::exception &exception) {
    reportExportStopped(&exception);
  } catch (...) {
    reportExportStopped(nullptr);
  }
  return false;
}
