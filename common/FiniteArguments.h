#pragma once

#include "ExportReason.h"

#include <cmath>
#include <initializer_list>

// A number an export was given, by its parameter's name.
struct NamedNumber {
  const char *name;
  double value;
};

// The one rule for numbers: NaN and the infinities are refused by every
// export. False, with the first such parameter as the reason, when one is.
inline bool areFinite(std::initializer_list<NamedNumber> numbers) noexcept {
  for (auto [name, value] : numbers)
    if (!std::isfinite(value)) {
      failBecause("%s is not finite", name);
      return false;
    }
  return true;
}
