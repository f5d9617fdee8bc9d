#include "Imports.h"

#include "MachOError.h"
#include "Shims.h"

#include <dlfcn.h>

#include "objc/runtime.h"

namespace macho {
namespace {
enum class Provider { StandIn, System };

struct KnownLibrary {
  const char *installName;
  Provider provider;
};

const KnownLibrary kLibraries[] = {
    {"/System/Library/Frameworks/Foundation.framework/Versions/C/Foundation", Provider::StandIn},
    {"/System/Library/Frameworks/AppKit.framework/Versions/C/AppKit", Provider::StandIn},
    {"/System/Library/Frameworks/QuartzCore.framework/Versions/A/QuartzCore", Provider::StandIn},
    {"/System/Library/Frameworks/Metal.framework/Versions/A/Metal", Provider::StandIn},
    {"/System/Library/Frameworks/WebKit.framework/Versions/A/WebKit", Provider::StandIn},
    {"/System/Library/Frameworks/CoreGraphics.framework/Versions/A/CoreGraphics",
     Provider::StandIn},
    {"/usr/lib/libobjc.A.dylib", Provider::StandIn},
    // libc++'s exception classes, type information and runtime functions
    // have the same Itanium names in libstdc++; the process's own are used,
    // so that allocations and exceptions pair with the host's.
    {"/usr/lib/libc++.1.dylib", Provider::System},
    // The C library, the unwinder and, in the stand-in, blocks and dispatch.
    {"/usr/lib/libSystem.B.dylib", Provider::System},
};

// The stand-in's shared library, which the host links.
void *standIn() {
  static void *const handle = [] {
    Dl_info info;
    if (!dladdr(reinterpret_cast<void *>(&objc_getClass), &info))
      return static_cast<void *>(nullptr);
    return dlopen(info.dli_fname, RTLD_NOW | RTLD_NOLOAD);
  }();
  return handle;
}
} // namespace

void *resolveImport(const std::string &installName, const std::string &symbol,
                    const std::string &importer) {
  for (const auto &library : kLibraries) {
    if (installName != library.installName)
      continue;
    // Mach-O names carry a leading underscore that ELF ones do not.
    std::string elfName = symbol.starts_with('_') ? symbol.substr(1) : symbol;
    if (library.provider == Provider::StandIn)
      return dlsym(standIn(), elfName.c_str());
    if (auto shim = shims().symbols.find(symbol); shim != shims().symbols.end())
      return shim->second;
    return dlsym(RTLD_DEFAULT, elfName.c_str());
  }
  throw MachOError(importer + ": imports " + symbol + " from " + installName +
                   ", a library no table here knows");
}

} // namespace macho
