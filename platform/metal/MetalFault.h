#pragma once

#include <string>

namespace platform::metal {

// A misuse the platform's validation layer would stop at: reported on
// stderr, then the process aborts.
[[noreturn]] void metalFault(const std::string &message);

} // namespace platform::metal
