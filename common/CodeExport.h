#pragma once

#include "QuorMainSync.h"

#include <cstdint>

// The frame of the exports that answer with an integer: the result starts at
// the export's failure value and the work, on the main thread, overwrites it
// where it has something better to say. Work: void(int32_t &result).
template <class Work> std::int32_t codeExport(std::int32_t startingValue, Work &&work) {
  std::int32_t result = startingValue;
  auto closure = [&] { work(result); };
  QuorMainSync(closure);
  return result;
}
