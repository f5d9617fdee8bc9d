#pragma once

#include "metal/MTLTypes.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::metal {

// The entry points a shading-language source declares, read from its text,
// and the C++ translation unit that wraps them for the rasterizer.
struct ShaderEntryPoint {
  MTLFunctionType type;
  std::string name;
};

struct ShaderSource {
  std::vector<ShaderEntryPoint> entryPoints;
  std::string translationUnit;
};

// The source prepared for the C++ compiler, or the reason it cannot be
// (an entry point whose form the stand-in does not handle).
struct ShaderSourceResult {
  std::optional<ShaderSource> source;
  std::string error;
};

ShaderSourceResult prepareShaderSource(const std::string &text);

// Symbol names of an entry point's wrapper and of its metal_entry_info.
std::string shaderEntrySymbol(const std::string &name);
std::string shaderInfoSymbol(const std::string &name);

} // namespace platform::metal
