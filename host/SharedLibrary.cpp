#include "SharedLibrary.h"

#include <dlfcn.h>
#include <filesystem>

SharedLibrary::SharedLibrary(const std::string &path)
    : path_(path), handle_(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
  if (!handle_)
    throw std::runtime_error("cannot load library " + path + ": " + dlerror());
}

SharedLibrary::~SharedLibrary() { dlclose(handle_); }

void *SharedLibrary::symbol(const char *name) const {
  dlerror();
  void *address = dlsym(handle_, name);
  if (!address)
    throw std::runtime_error(std::string("library ") + path_ + " has no export named " + name);
  return address;
}

std::string libraryPathNextToExecutable(const std::string &fileName) {
  auto executable = std::filesystem::read_symlink("/proc/self/exe");
  return (executable.parent_path().parent_path() / "lib" / fileName).string();
}
