#pragma once

#include "metal/MTLTypes.h"
#include "metal/ShaderModule.h"

#include <memory>
#include <string>

namespace platform::metal {

// Builds a translation unit into a shared object with the system C++
// compiler, once per distinct unit, header set and compiler: the objects
// live in a private cache folder and a later request loads the cached one
// once it matches the size and digest recorded when it was built; one that
// does not is built again and replaced.
struct CompileResult {
  std::shared_ptr<ShaderModule> module;
  std::string error;
};

CompileResult compileShader(const std::string &translationUnit, MTLMathMode mathMode);

// The folder in use, empty when there is none.
std::string shaderCacheDirectory();

} // namespace platform::metal
