#pragma once

#include "metal/MTLFunction.h"
#include "metal/ShaderSource.h"
#include "objc/NSObject.h"

#include <memory>
#include <string>
#include <vector>

class MTLLibrary : public NSObject {
  NS_CLASS(MTLLibrary, NSObject)

public:
  MTLLibrary(std::shared_ptr<platform::metal::ShaderModule> module,
             std::vector<platform::metal::ShaderEntryPoint> entryPoints)
      : module_(std::move(module)), entryPoints_(std::move(entryPoints)) {}

  // Nil when the library has no entry point of that name.
  std::shared_ptr<MTLFunction> newFunctionWithName(const std::string &name) const;
  std::vector<std::string> functionNames() const;

private:
  std::shared_ptr<platform::metal::ShaderModule> module_;
  std::vector<platform::metal::ShaderEntryPoint> entryPoints_;
};
