#include "metal/ShaderModule.h"

#include <dlfcn.h>
#include <unistd.h>

namespace platform::metal {
namespace {
std::string nameOf(int descriptor) { return "/proc/self/fd/" + std::to_string(descriptor); }
} // namespace

std::shared_ptr<ShaderModule> ShaderModule::load(int descriptor, std::string &error) {
  void *handle = dlopen(nameOf(descriptor).c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = dlerror();
    close(descriptor);
    return nullptr;
  }
  return std::make_shared<ShaderModule>(handle, descriptor);
}

ShaderModule::~ShaderModule() {
  // The loader knows an object by the name it was loaded under, here the
  // descriptor's. While the object stays loaded (the loader may keep it, or
  // another module shares it), the descriptor stays open so that its number,
  // and with it the name, cannot come to mean another file.
  std::string name = nameOf(descriptor_);
  dlclose(handle_);
  if (void *stillLoaded = dlopen(name.c_str(), RTLD_LAZY | RTLD_NOLOAD)) {
    dlclose(stillLoaded);
    return;
  }
  close(descriptor_);
}

void *ShaderModule::symbol(const std::string &name) const { return dlsym(handle_, name.c_str()); }

} // namespace platform::metal
