#pragma once

#include "MachOSlice.h"

#include <cstdint>
#include <map>
#include <string>

namespace macho {

// The image's exports by their Mach-O names (with the leading underscore),
// each an offset from the image's start.
std::map<std::string, std::uint64_t> readExports(const Slice &slice, const std::string &name);

} // namespace macho
