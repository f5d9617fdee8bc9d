#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace macho {

// One function's row of __unwind_info. Offsets are from the image's start.
struct UnwindEntry {
  std::uint64_t start, end;
  std::uint32_t encoding;
  // Where the image keeps the pointer to the personality routine; 0 for none.
  std::uint64_t personalitySlot;
  std::uint64_t lsda;
};

// The rows of an __unwind_info section (version 1, regular and compressed
// pages), every index and offset checked against the section.
std::vector<UnwindEntry> readUnwindInfo(std::span<const std::uint8_t> section,
                                        const std::string &name);

} // namespace macho
