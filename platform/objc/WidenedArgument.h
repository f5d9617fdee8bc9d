#pragma once

#include <type_traits>

namespace platform {

// Apple's arm64 callees read an integer argument narrower than 32 bits as
// their callers widened it, zero- or sign-extended to 32; Linux callers
// leave the upper bits as they are. Code that may call Apple's passes such
// arguments widened, which every other callee, reading the low bits alone,
// takes as before.
template <class T>
using WidenedArgument =
    std::conditional_t<std::is_integral_v<T> && (sizeof(T) < 4),
                       std::conditional_t<std::is_signed_v<T>, int, unsigned>, T>;

} // namespace platform
