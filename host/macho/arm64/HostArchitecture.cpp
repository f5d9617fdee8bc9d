#include "../HostArchitecture.h"

#include "../MachOError.h"
#include "../MachOSlice.h"

namespace macho {
namespace {
constexpr std::uint32_t kModeMask = 0x0f000000;
constexpr std::uint32_t kModeFrameless = 0x02000000;
constexpr std::uint32_t kModeDwarf = 0x03000000;
constexpr std::uint32_t kModeFrame = 0x04000000;
constexpr std::uint32_t kSavedPairsMask = 0x00000f1f;

// DWARF register numbers.
constexpr std::uint8_t kFp = 29, kLr = 30, kSp = 31;
// The pairs a frame saves below fp, nearest first, with the bit of each.
struct SavedPair {
  std::uint32_t bit;
  std::uint8_t first, second;
};
constexpr SavedPair kSavedPairs[] = {{0x001, 19, 20}, {0x002, 21, 22}, {0x004, 23, 24},
                                     {0x008, 25, 26}, {0x010, 27, 28}, {0x100, 72, 73},
                                     {0x200, 74, 75}, {0x400, 76, 77}, {0x800, 78, 79}};

constexpr std::uint8_t kDefCfa = 0x0c, kOffset = 0x80, kOffsetExtended = 0x05;

void uleb(std::vector<std::uint8_t> &out, std::uint64_t value) {
  do {
    std::uint8_t byte = value & 0x7f;
    value >>= 7;
    out.push_back(byte | (value ? 0x80 : 0));
  } while (value);
}

void defineCfa(std::vector<std::uint8_t> &out, std::uint8_t reg, std::uint64_t offset) {
  out.push_back(kDefCfa);
  uleb(out, reg);
  uleb(out, offset);
}

// A register saved `slots` eight-byte slots below the frame's address.
void saved(std::vector<std::uint8_t> &out, std::uint8_t reg, std::uint64_t slots) {
  if (reg < 64) {
    out.push_back(kOffset | reg);
  } else {
    out.push_back(kOffsetExtended);
    uleb(out, reg);
  }
  uleb(out, slots);
}
} // namespace

std::uint32_t hostCpuType() { return kCpuTypeArm64; }

std::uint8_t returnAddressColumn() { return kLr; }

std::optional<std::uint32_t> dwarfFrameOffset(std::uint32_t encoding) {
  if ((encoding & kModeMask) != kModeDwarf)
    return std::nullopt;
  return encoding & 0x00ffffff;
}

std::vector<std::uint8_t> entryFrameRules() {
  // On entry the frame is sp and the return address is still in lr.
  std::vector<std::uint8_t> rules;
  defineCfa(rules, kSp, 0);
  return rules;
}

std::vector<std::uint8_t> bodyFrameRules(std::uint32_t encoding, std::span<const std::uint8_t>,
                                         const std::string &name) {
  std::vector<std::uint8_t> rules;
  switch (encoding & kModeMask) {
  case 0:
    break;
  case kModeFrameless:
    // A leaf: sp moved down by the size, the return address in lr.
    if (encoding & kSavedPairsMask)
      throw MachOError(name + ": a frameless function saves registers, which the loader does "
                              "not describe");
    defineCfa(rules, kSp, ((encoding >> 12) & 0xfff) * 16);
    break;
  case kModeFrame: {
    // stp fp, lr at fp: the frame is fp + 16, the pairs below fp.
    defineCfa(rules, kFp, 16);
    saved(rules, kLr, 1);
    saved(rules, kFp, 2);
    std::uint64_t slot = 3;
    for (const auto &pair : kSavedPairs)
      if (encoding & pair.bit) {
        saved(rules, pair.first, slot++);
        saved(rules, pair.second, slot++);
      }
    break;
  }
  default:
    throw MachOError(name + ": unknown compact unwind mode " +
                     std::to_string((encoding & kModeMask) >> 24));
  }
  return rules;
}

void addArchitectureShims(ShimTable &) {}

} // namespace macho
