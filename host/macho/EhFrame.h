#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace macho {

// What one DWARF frame description of an image's __eh_frame says, with its
// CIE's part, every pointer decoded to an address in the mapped image.
struct DwarfFrame {
  std::uint64_t start, size;
  std::uint64_t personality, lsda;
  std::uint64_t codeAlignment;
  std::int64_t dataAlignment;
  std::uint8_t returnColumn;
  std::vector<std::uint8_t> entryRules, bodyRules;
};

// Reads the FDE at fdeOffset of the __eh_frame section that starts
// sectionOffset bytes into the mapped image. Throws MachOError for anything
// outside the section or the image, or an encoding it does not know.
DwarfFrame readDwarfFrame(std::span<const std::uint8_t> image, std::uint64_t sectionOffset,
                          std::uint64_t sectionSize, std::uint32_t fdeOffset,
                          const std::string &name);

} // namespace macho
