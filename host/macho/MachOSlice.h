#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace macho {

inline constexpr std::uint32_t kCpuTypeX86_64 = 0x01000007;
inline constexpr std::uint32_t kCpuTypeArm64 = 0x0100000c;
std::string architectureName(std::uint32_t cpuType);

struct Segment {
  std::string name;
  std::uint64_t address, memorySize, fileOffset, fileSize;
  std::uint32_t initialProtection, flags;
};

struct Section {
  std::string segment, name;
  std::uint64_t address, size;
  std::uint32_t flags;
};

// A part of the file the loader reads, as an offset and a size in the slice.
struct FileRange {
  std::uint32_t offset = 0, size = 0;
};

// What a slice's header and load commands say, every offset and size checked
// against the slice.
struct Slice {
  std::span<const std::uint8_t> bytes;
  std::string installName;
  // Install names of the libraries it links, in ordinal order from 1.
  std::vector<std::string> libraries;
  std::vector<Segment> segments;
  std::vector<Section> sections;
  FileRange rebases, binds, lazyBinds, exports, chainedFixups;

  const Section *section(const char *segment, const char *name) const;
  // The segment whose memory holds [address, address + size), or null.
  const Segment *segmentHolding(std::uint64_t address, std::uint64_t size) const;
};

// Picks the slice for cpuType out of a thin or universal file and reads it.
// Throws MachOError naming the file for anything it cannot trust.
Slice readSlice(std::span<const std::uint8_t> file, std::uint32_t cpuType, const std::string &name);

} // namespace macho
