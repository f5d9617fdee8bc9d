#pragma once

#include "metal/ShaderTokens.h"

#include <string>
#include <vector>

namespace platform::metal {

// Text to put into a source at an offset.
struct SourceInsertion {
  size_t offset;
  std::string text;
};

// A fragment function whose body reaches, after a little work, a statement
// "if (test) return value;" (braced or not, without else) is split there, so
// that a pass of its own can take a whole row up to the test and the rest of
// the function runs only for the pixels the test let through. The function
// becomes a template on bool metal_early_pass with a last parameter
// bool &metal_left. In the early pass it stops after the test, metal_left
// telling whether the test returned; in the other pass the test is left out,
// so that the code of the rest is what it would be without the split, and
// what that pass computes for pixels the test settled is thrown away.
//
// No insertions when the body's first if at its top level is not such a
// statement, or when the work up to it is not small next to the whole
// function's: an early pass that costs nearly as much as the function saves
// nothing. keyword is the index of the token "fragment", parametersOpen that
// of the parenthesis opening the parameters.
std::vector<SourceInsertion> splitEarlyTest(const ShaderTokens &tokens, size_t keyword,
                                            size_t parametersOpen);

std::string withInsertions(std::string text, std::vector<SourceInsertion> insertions);

} // namespace platform::metal
