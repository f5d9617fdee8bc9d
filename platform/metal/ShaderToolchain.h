#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::metal {

// The C++ compiler shaders are built with, found when first needed: the one
// the stand-in was configured with while it is still installed, else the
// first of clang++, g++ and c++ on the PATH. Without one, error names all
// that was looked for.
struct ShaderCompilerChoice {
  std::string path;
  bool isClang = false;
  std::string error;
};
const ShaderCompilerChoice &shaderCompiler();
// The same search over a given configured compiler and PATH value.
ShaderCompilerChoice findShaderCompiler(const std::string &configured, const char *searchPath);

// The shading-language headers, carried inside the library as name and text.
const std::vector<std::pair<std::string, std::string>> &shaderHeaders();
// A folder inside the private cache directory holding the headers, written
// there when missing or different; empty, with error set, when it cannot be.
std::string shaderHeaderDirectory(const std::string &cacheDirectory, std::string &error);

} // namespace platform::metal
