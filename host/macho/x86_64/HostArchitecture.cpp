#include "../HostArchitecture.h"

#include "../DwarfRules.h"
#include "../MachOError.h"
#include "../MachOSlice.h"

#include <cstring>

namespace macho {
namespace {
using dwarf::defineCfa;
using dwarf::saved;

constexpr std::uint32_t kModeMask = 0x0f000000;
constexpr std::uint32_t kModeFramePointer = 0x01000000;
constexpr std::uint32_t kModeStackImmediate = 0x02000000;
constexpr std::uint32_t kModeStackIndirect = 0x03000000;
constexpr std::uint32_t kModeDwarf = 0x04000000;

// DWARF register numbers.
constexpr std::uint8_t kRbp = 6, kRsp = 7, kRip = 16;
// Compact unwind's register numbers 1..6 as DWARF numbers: rbx, r12..r15, rbp.
constexpr std::uint8_t kSavedRegister[] = {0, 3, 12, 13, 14, 15, 6};

std::uint32_t bits(std::uint32_t encoding, std::uint32_t mask) {
  return (encoding & mask) >> __builtin_ctz(mask);
}

// The registers a frameless function pushed, in push order, from the
// permutation's index into all orderings of regCount of the six.
std::vector<std::uint8_t> pushedRegisters(std::uint32_t count, std::uint32_t permutation) {
  std::uint32_t digits[6] = {};
  static constexpr std::uint32_t kFactors[7][6] = {
      {}, {1}, {5, 1}, {20, 4, 1}, {60, 12, 3, 1}, {120, 24, 6, 2, 1}, {120, 24, 6, 2, 1, 1}};
  for (std::uint32_t i = 0; i < count; ++i) {
    digits[i] = permutation / kFactors[count][i];
    permutation -= digits[i] * kFactors[count][i];
  }
  std::vector<std::uint8_t> registers;
  bool used[7] = {};
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint32_t unused = 0;
    for (std::uint8_t r = 1; r < 7; ++r)
      if (!used[r] && unused++ == digits[i]) {
        used[r] = true;
        registers.push_back(r);
        break;
      }
  }
  return registers;
}
} // namespace

std::uint32_t hostCpuType() { return kCpuTypeX86_64; }

std::uint8_t returnAddressColumn() { return kRip; }

std::optional<std::uint32_t> dwarfFrameOffset(std::uint32_t encoding) {
  if ((encoding & kModeMask) != kModeDwarf)
    return std::nullopt;
  return encoding & 0x00ffffff;
}

std::vector<std::uint8_t> entryFrameRules() {
  std::vector<std::uint8_t> rules;
  defineCfa(rules, kRsp, 8);
  saved(rules, kRip, 1);
  return rules;
}

std::vector<std::uint8_t> bodyFrameRules(std::uint32_t encoding,
                                         std::span<const std::uint8_t> function,
                                         const std::string &name) {
  std::vector<std::uint8_t> rules;
  switch (encoding & kModeMask) {
  case 0:
    break;
  case kModeFramePointer: {
    // push rbp; mov rbp, rsp: the frame is rbp + 16, the registers sit
    // `offset` slots below rbp, one after another.
    defineCfa(rules, kRbp, 16);
    saved(rules, kRbp, 2);
    auto offset = bits(encoding, 0x00ff0000);
    auto registers = bits(encoding, 0x00007fff);
    for (std::uint32_t i = 0; i < 5; ++i, registers >>= 3)
      if (auto r = registers & 7) {
        if (r > 5)
          throw MachOError(name + ": a frame saves unknown register " + std::to_string(r));
        saved(rules, kSavedRegister[r], 2 + offset - i);
      }
    break;
  }
  case kModeStackImmediate:
  case kModeStackIndirect: {
    std::uint64_t size = bits(encoding, 0x00ff0000);
    if ((encoding & kModeMask) == kModeStackImmediate) {
      size *= 8;
    } else {
      // The size is the immediate of the function's own subq.
      std::uint32_t immediate;
      if (size + sizeof immediate > function.size())
        throw MachOError(name + ": a function's stack size lies past the image's end");
      std::memcpy(&immediate, function.data() + size, sizeof immediate);
      size = immediate + bits(encoding, 0x0000e000) * 8;
    }
    auto count = bits(encoding, 0x00001c00);
    if (count > 6)
      throw MachOError(name + ": a frameless function saves " + std::to_string(count) +
                       " registers");
    defineCfa(rules, kRsp, size);
    auto registers = pushedRegisters(count, bits(encoding, 0x000003ff));
    for (std::uint32_t i = 0; i < count; ++i)
      saved(rules, kSavedRegister[registers[i]], 1 + count - i);
    break;
  }
  default:
    throw MachOError(name + ": unknown compact unwind mode " +
                     std::to_string(bits(encoding, kModeMask)));
  }
  return rules;
}

void addArchitectureShims(ShimTable &) {}

} // namespace macho
