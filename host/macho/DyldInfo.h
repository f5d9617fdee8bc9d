#pragma once

#include "MachOSlice.h"

#include <cstdint>
#include <string>
#include <vector>

namespace macho {

// A pointer to a symbol of another library. ordinal counts the slice's
// libraries from 1; 0 and below are dyld's special lookups.
struct Bind {
  std::uint64_t address;
  std::int64_t ordinal;
  std::string symbol;
  std::int64_t addend;
  bool weakImport;
};

// The addresses of the pointers that hold an address inside the image, as
// the rebase opcodes list them. Each lies inside a segment.
std::vector<std::uint64_t> readRebases(const Slice &slice, const std::string &name);

// The pointers the bind or lazy bind opcodes (as range says) fill, each inside
// a segment.
std::vector<Bind> readBinds(const Slice &slice, FileRange range, bool lazy,
                            const std::string &name);

} // namespace macho
