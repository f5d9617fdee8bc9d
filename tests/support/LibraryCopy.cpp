#include "LibraryCopy.h"

#include <unistd.h>

#include <filesystem>
#include <string>

SharedLibrary &loadLibraryCopy(const char *path) {
  // The loader knows a library by its path: each copy gets one of its own.
  static int copies = 0;
  std::filesystem::path original(path);
  auto dir = std::filesystem::temp_directory_path() /
             ("library-copy-" + std::to_string(::getpid()) + "-" + std::to_string(++copies));
  std::filesystem::create_directories(dir);
  auto copy = dir / ("copy-" + original.filename().string());
  std::filesystem::copy_file(original, copy, std::filesystem::copy_options::overwrite_existing);
  auto *library = new SharedLibrary(copy.string());
  std::filesystem::remove_all(dir);
  return *library;
}
