#pragma once

#include "CallerWork.h"

#include <cstdint>

// The frame of the exports that answer with an integer: the result starts at
// the export's failure value and the work, on the main thread, overwrites it
// where it has something better to say; work that throws gives the failure
// value again, the throw reported. Work: void(int32_t &result).
template <class Work> std::int32_t codeExport(std::int32_t startingValue, Work &&work) {
  ExportCall call;
  std::int32_t result = startingValue;
  auto attempt = [&] { work(result); };
  if (!runForCaller(attempt))
    result = startingValue;
  return result;
}
