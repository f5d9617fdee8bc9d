#pragma once

#include <string>
#include <vector>

namespace platform::metal {

// The tokens of a shading-language source, comments and preprocessor lines
// left out, with the offset in the text where each begins.
struct ShaderTokens {
  std::vector<std::string> text;
  std::vector<size_t> offset;
};

ShaderTokens tokenizeShader(const std::string &source);

bool isIdentifier(const std::string &token);

// The index of the closer that matches the opener at open, or the number of
// tokens when there is none.
size_t matchingToken(const std::vector<std::string> &tokens, size_t open, const std::string &opener,
                     const std::string &closer);

} // namespace platform::metal
