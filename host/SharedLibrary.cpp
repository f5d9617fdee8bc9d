#include "SharedLibrary.h"

#include "MachOImage.h"

#include <dlfcn.h>
#include <filesystem>

SharedLibrary::SharedLibrary(const std::string &path) : path_(path) {
  if (macho::isMachOFile(path)) {
    image_ = std::make_unique<macho::MachOImage>(path);
    return;
  }
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_)
    throw std::runtime_error("cannot load library " + path + ": " + dlerror());
}

SharedLibrary::~SharedLibrary() {
  if (handle_)
    dlclose(handle_);
}

void *SharedLibrary::symbol(const char *name) const {
  dlerror();
  void *address = image_ ? image_->symbol(name) : dlsym(handle_, name);
  if (!address)
    throw std::runtime_error(std::string("library ") + path_ + " has no export named " + name);
  return address;
}

std::string libraryPathNextToExecutable(const std::string &fileName) {
  auto executable = std::filesystem::read_symlink("/proc/self/exe");
  return (executable.parent_path().parent_path() / "lib" / fileName).string();
}
