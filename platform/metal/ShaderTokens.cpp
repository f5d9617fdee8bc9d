#include "metal/ShaderTokens.h"

#include <cctype>

namespace platform::metal {
namespace {

// Comments become spaces, so that token positions and lines stay put.
std::string withoutComments(const std::string &text) {
  std::string out = text;
  for (size_t i = 0; i + 1 < out.size(); ++i) {
    if (out[i] == '/' && out[i + 1] == '/') {
      for (; i < out.size() && out[i] != '\n'; ++i)
        out[i] = ' ';
    } else if (out[i] == '/' && out[i + 1] == '*') {
      size_t end = out.find("*/", i + 2);
      end = end == std::string::npos ? out.size() : end + 2;
      for (; i < end; ++i)
        if (out[i] != '\n')
          out[i] = ' ';
      --i;
    }
  }
  return out;
}

} // namespace

ShaderTokens tokenizeShader(const std::string &source) {
  const std::string text = withoutComments(source);
  ShaderTokens tokens;
  auto add = [&](size_t start, size_t end) {
    tokens.text.push_back(text.substr(start, end - start));
    tokens.offset.push_back(start);
  };
  for (size_t i = 0; i < text.size();) {
    unsigned char c = text[i];
    if (std::isspace(c)) {
      ++i;
    } else if (c == '#') {
      // Preprocessor lines say nothing about entry points.
      while (i < text.size() && text[i] != '\n')
        ++i;
    } else if (std::isalnum(c) || c == '_' || c == '.') {
      size_t start = i;
      while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) ||
                                 text[i] == '_' || text[i] == '.'))
        ++i;
      add(start, i);
    } else if ((c == '[' || c == ']') && i + 1 < text.size() && text[i + 1] == c) {
      add(i, i + 2);
      i += 2;
    } else {
      add(i, i + 1);
      ++i;
    }
  }
  return tokens;
}

bool isIdentifier(const std::string &token) {
  return !token.empty() && (std::isalpha(static_cast<unsigned char>(token[0])) || token[0] == '_');
}

size_t matchingToken(const std::vector<std::string> &tokens, size_t open, const std::string &opener,
                     const std::string &closer) {
  int depth = 0;
  for (size_t i = open; i < tokens.size(); ++i) {
    if (tokens[i] == opener)
      ++depth;
    else if (tokens[i] == closer && --depth == 0)
      return i;
  }
  return tokens.size();
}

} // namespace platform::metal
