#include "LibraryCopy.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

SharedLibrary &loadLibraryCopy(const char *path) {
  // The loader knows a library by its path: each copy gets one of its own.
  static int copies = 0;
  std::filesystem::path original(path);
  auto dir = std::filesystem::temp_directory_path() /
             ("library-copy-" + std::to_string(::getpid()) + "-" + std::to_string(++copies));
  std::filesystem::create_directories(dir);
  auto copy = dir / ("copy-" + original.filename().string());
  std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
  static auto *loaded = new std::vector<std::unique_ptr<SharedLibrary>>;
  loaded->push_back(std::make_unique<SharedLibrary>(copy.string()));
  std::filesystem::remove_all(dir);
  return *loaded->back();
}
