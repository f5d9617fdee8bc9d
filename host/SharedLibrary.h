#pragma once

#include <stdexcept>
#include <string>

// A library loaded by file at run time, with its exports bound by name.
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
  void *handle_;
};

// Where the libraries sit next to the running executable: <exe dir>/../lib.
std::string libraryPathNextToExecutable(const std::string &fileName);
