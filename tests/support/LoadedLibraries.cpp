#include "LoadedLibraries.h"

#include <cstdlib>

namespace {
// The .so file the build made, or with MACHO_DYLIBS set the Mach-O dylib of
// that name in that folder, loaded by the host's Mach-O loader.
std::string libraryFile(const char *builtFile, const char *dylibName) {
  const char *folder = std::getenv("MACHO_DYLIBS");
  return folder ? std::string(folder) + "/" + dylibName : builtFile;
}
} // namespace

const FrameglassApi &frameglass() {
  static const SharedLibrary library(libraryFile(FRAMEGLASS_LIBRARY, "libframeglass.dylib"));
  static const FrameglassApi api(library);
  return api;
}

const ButtonbridgeApi &buttonbridge() {
  static const SharedLibrary library(libraryFile(BUTTONBRIDGE_LIBRARY, "libbuttonbridge.dylib"));
  static const ButtonbridgeApi api(library);
  return api;
}
