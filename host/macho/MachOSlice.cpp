#include "MachOSlice.h"

#include "ByteReader.h"

#include <bit>

namespace macho {
namespace {
constexpr std::uint32_t kMagic64 = 0xfeedfacf;
constexpr std::uint32_t kMagic32 = 0xfeedface;
constexpr std::uint32_t kFatMagic = 0xcafebabe;
constexpr std::uint32_t kFatMagic64 = 0xcafebabf;
constexpr std::uint32_t kFileTypeDylib = 6;

constexpr std::uint32_t kSegment64 = 0x19;
constexpr std::uint32_t kIdDylib = 0x0d;
constexpr std::uint32_t kLoadDylib = 0x0c;
constexpr std::uint32_t kLoadWeakDylib = 0x80000018;
constexpr std::uint32_t kReexportDylib = 0x8000001f;
constexpr std::uint32_t kLazyLoadDylib = 0x20;
constexpr std::uint32_t kLoadUpwardDylib = 0x80000023;
constexpr std::uint32_t kDyldInfo = 0x22;
constexpr std::uint32_t kDyldInfoOnly = 0x80000022;
constexpr std::uint32_t kDyldExportsTrie = 0x80000033;
constexpr std::uint32_t kDyldChainedFixups = 0x80000034;

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kSegmentCommandSize = 72;
constexpr std::size_t kSectionSize = 80;

std::uint32_t bigEndian(std::uint32_t value) {
  return std::endian::native == std::endian::little ? __builtin_bswap32(value) : value;
}
std::uint64_t bigEndian(std::uint64_t value) {
  return std::endian::native == std::endian::little ? __builtin_bswap64(value) : value;
}

std::string fixedName(const ByteReader &reader, std::uint64_t offset, const char *field) {
  auto bytes = reader.slice(offset, 16, field);
  std::string name(reinterpret_cast<const char *>(bytes.data()), 16);
  return name.substr(0, name.find('\0'));
}

// The slice for cpuType in a universal file, or the file itself.
std::span<const std::uint8_t> pickSlice(std::span<const std::uint8_t> file, std::uint32_t cpuType,
                                        const ByteReader &reader) {
  auto magic = bigEndian(reader.read<std::uint32_t>(0, "the magic number"));
  if (magic != kFatMagic && magic != kFatMagic64)
    return file;
  bool wide = magic == kFatMagic64;
  auto count = bigEndian(reader.read<std::uint32_t>(4, "the number of slices"));
  std::string present;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint64_t entry = 8 + std::uint64_t(i) * (wide ? 32 : 20);
    auto type = bigEndian(reader.read<std::uint32_t>(entry, "a slice's architecture"));
    std::uint64_t offset, size;
    if (wide) {
      offset = bigEndian(reader.read<std::uint64_t>(entry + 8, "a slice's offset"));
      size = bigEndian(reader.read<std::uint64_t>(entry + 16, "a slice's size"));
    } else {
      offset = bigEndian(reader.read<std::uint32_t>(entry + 8, "a slice's offset"));
      size = bigEndian(reader.read<std::uint32_t>(entry + 12, "a slice's size"));
    }
    if (type == cpuType)
      return reader.slice(offset, size, ("the " + architectureName(type) + " slice").c_str());
    present += (present.empty() ? "" : ", ") + architectureName(type);
  }
  reader.fail("has no " + architectureName(cpuType) + " slice (it has " +
              (present.empty() ? "none" : present) + ")");
}

FileRange linkeditRange(const ByteReader &slice, std::uint32_t offset, std::uint32_t size,
                        const char *what) {
  slice.slice(offset, size, what);
  return {offset, size};
}
} // namespace

std::string architectureName(std::uint32_t cpuType) {
  switch (cpuType) {
  case kCpuTypeX86_64:
    return "x86_64";
  case kCpuTypeArm64:
    return "arm64";
  default:
    return "CPU type " + std::to_string(cpuType);
  }
}

const Section *Slice::section(const char *segment, const char *name) const {
  for (const auto &s : sections)
    if (s.segment == segment && s.name == name)
      return &s;
  return nullptr;
}

const Segment *Slice::segmentHolding(std::uint64_t address, std::uint64_t size) const {
  for (const auto &s : segments)
    if (address >= s.address && size <= s.memorySize && address - s.address <= s.memorySize - size)
      return &s;
  return nullptr;
}

Slice readSlice(std::span<const std::uint8_t> file, std::uint32_t cpuType,
                const std::string &name) {
  Slice slice;
  slice.bytes = pickSlice(file, cpuType, ByteReader(file, name));
  ByteReader reader(slice.bytes, name);

  auto magic = reader.read<std::uint32_t>(0, "the Mach-O header");
  if (magic == kMagic32)
    reader.fail("is a 32-bit Mach-O file");
  if (magic != kMagic64)
    reader.fail("is not a Mach-O file");
  auto type = reader.read<std::uint32_t>(4, "the Mach-O header");
  if (type != cpuType)
    reader.fail("is " + architectureName(type) + ", not " + architectureName(cpuType));
  if (reader.read<std::uint32_t>(12, "the Mach-O header") != kFileTypeDylib)
    reader.fail("is not a dynamic library");
  auto count = reader.read<std::uint32_t>(16, "the Mach-O header");
  auto commandsSize = reader.read<std::uint32_t>(20, "the Mach-O header");
  ByteReader commands(reader.slice(kHeaderSize, commandsSize, "the load commands"), name);

  bool hasDyldInfo = false;
  std::uint64_t at = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::string which = "load command " + std::to_string(i);
    auto command = commands.read<std::uint32_t>(at, which.c_str());
    auto size = commands.read<std::uint32_t>(at + 4, which.c_str());
    if (size < 8 || size % 8)
      reader.fail(which + " has a size of " + std::to_string(size));
    if (size > commandsSize - at)
      reader.fail(which + " (" + std::to_string(size) +
                  " bytes) runs past the end of the load commands");
    ByteReader body(commands.slice(at, size, which.c_str()), name + ": " + which);
    switch (command) {
    case kSegment64: {
      Segment segment{
          fixedName(body, 8, "the segment name"),      body.read<std::uint64_t>(24, "the segment"),
          body.read<std::uint64_t>(32, "the segment"), body.read<std::uint64_t>(40, "the segment"),
          body.read<std::uint64_t>(48, "the segment"), body.read<std::uint32_t>(60, "the segment"),
          body.read<std::uint32_t>(68, "the segment")};
      reader.slice(segment.fileOffset, segment.fileSize,
                   ("segment " + segment.name + "'s contents").c_str());
      if (segment.fileSize > segment.memorySize ||
          segment.address + segment.memorySize < segment.address)
        reader.fail("segment " + segment.name + " does not fit its memory");
      auto sections = body.read<std::uint32_t>(64, "the segment");
      for (std::uint32_t s = 0; s < sections; ++s) {
        std::uint64_t entry = kSegmentCommandSize + std::uint64_t(s) * kSectionSize;
        Section section{fixedName(body, entry + 16, "a section"),
                        fixedName(body, entry, "a section"),
                        body.read<std::uint64_t>(entry + 32, "a section"),
                        body.read<std::uint64_t>(entry + 40, "a section"),
                        body.read<std::uint32_t>(entry + 64, "a section")};
        if (section.address < segment.address || section.size > segment.memorySize ||
            section.address - segment.address > segment.memorySize - section.size)
          reader.fail("section " + section.name + " lies outside segment " + segment.name);
        slice.sections.push_back(section);
      }
      slice.segments.push_back(segment);
      break;
    }
    case kIdDylib:
    case kLoadDylib:
    case kLoadWeakDylib:
    case kReexportDylib:
    case kLazyLoadDylib:
    case kLoadUpwardDylib: {
      auto library =
          body.cstring(body.read<std::uint32_t>(8, "the library name"), "the library name");
      if (command == kIdDylib)
        slice.installName = library;
      else
        slice.libraries.push_back(library);
      break;
    }
    case kDyldInfo:
    case kDyldInfoOnly: {
      auto range = [&](std::uint64_t field, const char *what) {
        return linkeditRange(reader, body.read<std::uint32_t>(field, what),
                             body.read<std::uint32_t>(field + 4, what), what);
      };
      hasDyldInfo = true;
      slice.rebases = range(8, "the rebase table");
      slice.binds = range(16, "the bind table");
      // The weak binds point a weak definition at an earlier image's of the
      // same name; no image before these defines theirs, so their own stand.
      slice.lazyBinds = range(32, "the lazy bind table");
      slice.exports = range(40, "the export trie");
      break;
    }
    case kDyldExportsTrie:
    case kDyldChainedFixups: {
      auto offset = body.read<std::uint32_t>(8, "the data's place");
      auto range =
          linkeditRange(reader, offset, body.read<std::uint32_t>(12, "the data's size"),
                        command == kDyldExportsTrie ? "the export trie" : "the chained fixups");
      (command == kDyldExportsTrie ? slice.exports : slice.chainedFixups) = range;
      break;
    }
    default:
      break;
    }
    at += size;
  }
  if (slice.segments.empty())
    reader.fail("has no segments");
  if (!hasDyldInfo && !slice.chainedFixups.size && !slice.exports.size)
    reader.fail("has neither dyld information nor chained fixups");
  return slice;
}

} // namespace macho
