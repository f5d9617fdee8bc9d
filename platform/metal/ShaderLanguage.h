#pragma once

#include "metal/ShaderTokens.h"

#include <string>

namespace platform::metal {

// What the platform's compiler refuses that a C++ compiler would take: C++
// headers, double, lambdas, recursion, pointers without an address space
// and the C++ features the shading language leaves out. Empty when the
// source keeps to the language; else one line per refusal, as the compiler
// writes them ("program_source:LINE:COLUMN: error: …").
std::string refusedOutsideMetal(const std::string &text, const ShaderTokens &tokens);

} // namespace platform::metal
