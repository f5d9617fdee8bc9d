#pragma once

#include <memory>
#include <stdexcept>
#include <string>

namespace macho {
class MachOImage;
}

// A library loaded by file at run time, with its exports bound by name: an
// ELF file through dlopen, a Mach-O dylib through the loader of our own.
class SharedLibrary {
public:
  // Throws std::runtime_error naming the file when it cannot be loaded.
  explicit SharedLibrary(const std::string &path);
  SharedLibrary(const SharedLibrary &) = delete;
  SharedLibrary &operator=(const SharedLibrary &) = delete;
  ~SharedLibrary();

  // Throws std::runtime_error naming the export and the file when missing.
  template <class Function> Function *bind(const char *name) const {
    return reinterpret_cast<Function *>(symbol(name));
  }
  const std::string &path() const { return path_; }

private:
  void *symbol(const char *name) const;

  std::string path_;
  void *handle_ = nullptr;
  std::unique_ptr<macho::MachOImage> image_;
};

// Where the libraries sit next to the running executable: <exe dir>/../lib.
std::string libraryPathNextToExecutable(const std::string &fileName);
