#pragma once

#include <string>

namespace macho {

// The address the import `symbol` (a Mach-O name) of the library installName
// has in this process: the stand-in's for the frameworks and the runtime, the
// C++ runtime's and the C library's for libc++ and libSystem, a shim where
// those differ. Null when the library is known and the symbol is not; throws
// MachOError (naming importer) for a library no table knows.
void *resolveImport(const std::string &installName, const std::string &symbol,
                    const std::string &importer);

} // namespace macho
