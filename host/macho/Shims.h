#pragma once

#include <map>
#include <string>

namespace macho {

// Stand-ins for the symbols of libSystem and libc++ that glibc and libstdc++
// have under another name, with another layout or not at all, by their
// Mach-O names.
struct ShimTable {
  std::map<std::string, void *> symbols;
};

const ShimTable &shims();

} // namespace macho
