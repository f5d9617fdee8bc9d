#pragma once

#include "frameworks/Foundation.h"

#include <cstdint>

// The host names windows by 32-bit numbers: a window's number is cut to its
// low 32 bits both when it is reported and when it is compared.
inline std::int32_t lowWindowNumber(NSInteger windowNumber) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(windowNumber));
}

inline constexpr std::int32_t kNoWindowNumber = -1;

// A window that is not on the window server yet, or any more, has a number
// of 0 or less; one whose low 32 bits read -1 would be taken for no window.
inline bool hasUsableNumber(NSInteger windowNumber) {
  return windowNumber > 0 && lowWindowNumber(windowNumber) != kNoWindowNumber;
}
