#include "metal/MTLLibrary.h"

#include "metal/MetalProtocols.h"
#include "objc/Methods.h"

std::shared_ptr<MTLFunction> MTLLibrary::newFunctionWithName(const std::string &name) const {
  for (auto &entry : entryPoints_) {
    if (entry.name != name)
      continue;
    void *code = module_->symbol(platform::metal::shaderEntrySymbol(name));
    auto *info = static_cast<const metal_entry_info *>(
        module_->symbol(platform::metal::shaderInfoSymbol(name)));
    if (!code || !info)
      return nullptr;
    return alloc<MTLFunction>(name, entry.type, module_, code, *info);
  }
  return nullptr;
}

std::vector<std::string> MTLLibrary::functionNames() const {
  std::vector<std::string> names;
  for (auto &entry : entryPoints_)
    names.push_back(entry.name);
  return names;
}

NS_IMPLEMENT_CLASS_NAMED(MTLLibrary, NSObject, "MTLStandInLibrary") {
  using namespace platform;
  metal::adoptProtocol(cls, "MTLLibrary");
  ownedMethod<&MTLLibrary::newFunctionWithName>(cls, "newFunctionWithName:");
}
