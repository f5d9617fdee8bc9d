#pragma once

#include "metal/ShaderModule.h"

#include <memory>
#include <string>

namespace platform::metal {

// Builds a translation unit into a shared object with the system C++
// compiler, once per distinct unit, header set and compiler: the objects
// live in a private cache directory and a later request loads the cached one.
struct CompileResult {
  std::shared_ptr<ShaderModule> module;
  std::string error;
};

CompileResult compileShader(const std::string &translationUnit);

// The directory in use: the test override, else $XDG_CACHE_HOME or
// ~/.cache, with a folder of the platform's own.
std::string shaderCacheDirectory();

// Empty when path is a directory of this user's, not a symbolic link, with
// no access for group or others; else why it is not. Creates it (mode 0700)
// when it does not exist.
std::string preparePrivateDirectory(const std::string &path);

} // namespace platform::metal
