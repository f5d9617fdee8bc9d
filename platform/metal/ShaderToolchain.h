#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform::metal {

class ShaderCacheDirectory;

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
// The name of a folder inside the private cache folder holding the headers,
// written there when missing or different; empty, with error set, when it
// cannot be, or when the folder there is not safe to use.
std::string shaderHeaderDirectory(const ShaderCacheDirectory &cache, std::string &error);

} // namespace platform::metal
