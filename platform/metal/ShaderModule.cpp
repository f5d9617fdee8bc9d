#include "metal/ShaderModule.h"

#include <dlfcn.h>

namespace platform::metal {

ShaderModule::~ShaderModule() { dlclose(handle_); }

void *ShaderModule::symbol(const std::string &name) const { return dlsym(handle_, name.c_str()); }

} // namespace platform::metal
