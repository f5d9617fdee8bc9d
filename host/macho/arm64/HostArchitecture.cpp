#include "../HostArchitecture.h"

#include "../MachOError.h"
#include "../MachOSlice.h"
#include "../Shims.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace macho {
namespace {
constexpr std::uint32_t kModeMask = 0x0f000000;
constexpr std::uint32_t kModeFrameless = 0x02000000;
constexpr std::uint32_t kModeDwarf = 0x03000000;
constexpr std::uint32_t kModeFrame = 0x04000000;
constexpr std::uint32_t kFramelessStackMask = 0x00fff000;

// DWARF register numbers: x0..x30, sp, and d8 among the vector registers.
constexpr std::uint8_t kX19 = 19, kFp = 29, kLr = 30, kSp = 31, kD8 = 72;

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

// The pairs the encoding says were saved, in the order they lie downwards
// from the first slot: x19, x20, … x28, then d8 … d15.
std::vector<std::uint8_t> savedPairs(std::uint32_t encoding) {
  std::vector<std::uint8_t> registers;
  for (std::uint8_t pair = 0; pair < 5; ++pair)
    if (encoding & (1u << pair))
      registers.insert(registers.end(),
                       {std::uint8_t(kX19 + 2 * pair), std::uint8_t(kX19 + 2 * pair + 1)});
  for (std::uint8_t pair = 0; pair < 4; ++pair)
    if (encoding & (0x100u << pair))
      registers.insert(registers.end(),
                       {std::uint8_t(kD8 + 2 * pair), std::uint8_t(kD8 + 2 * pair + 1)});
  return registers;
}

// The procedure call standard's argument list: where the stack arguments
// continue, the tops of the register save areas and the (negative) offsets
// into them of the next register argument.
struct ArgumentList {
  void *stack, *generalTop, *vectorTop;
  int generalOffset, vectorOffset;
};
static_assert(sizeof(ArgumentList) == sizeof(va_list));

// Apple's callers pass every variadic argument on the stack, each in a slot
// of eight bytes; glibc's callee reads the first ones from registers. An
// argument list whose register areas count as used up reads them all from
// the stack, where this function's named arguments end and the caller's
// stack arguments begin.
int appleFprintf(FILE *stream, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  ArgumentList list;
  std::memcpy(&list, &arguments, sizeof list);
  list.generalOffset = 0;
  list.vectorOffset = 0;
  std::memcpy(&arguments, &list, sizeof list);
  int written = std::vfprintf(stream, format, arguments);
  va_end(arguments);
  return written;
}
} // namespace

std::uint32_t hostCpuType() { return kCpuTypeArm64; }

std::uint8_t returnAddressColumn() { return kLr; }

std::optional<std::uint32_t> dwarfFrameOffset(std::uint32_t encoding) {
  if ((encoding & kModeMask) != kModeDwarf)
    return std::nullopt;
  return encoding & 0x00ffffff;
}

// At entry the frame is sp and the return address is in the link register.
std::vector<std::uint8_t> entryFrameRules() {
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
  case kModeFrame: {
    // stp x29, x30 above the saved pairs; x29 points at the pair: the
    // frame is x29 + 16, the pairs lie below x29.
    defineCfa(rules, kFp, 16);
    saved(rules, kFp, 2);
    saved(rules, kLr, 1);
    std::uint64_t slot = 3;
    for (auto reg : savedPairs(encoding))
      saved(rules, reg, slot++);
    break;
  }
  case kModeFrameless: {
    // The return address stays in the link register; the pairs lie at the
    // top of the function's stack.
    defineCfa(rules, kSp, ((encoding & kFramelessStackMask) >> 12) * 16);
    std::uint64_t slot = 1;
    for (auto reg : savedPairs(encoding))
      saved(rules, reg, slot++);
    break;
  }
  default:
    throw MachOError(name + ": unknown compact unwind mode " +
                     std::to_string((encoding & kModeMask) >> 24));
  }
  return rules;
}

void addArchitectureShims(ShimTable &table) {
  // The libraries' one variadic call, which reads its arguments Apple's way.
  table.symbols["_fprintf"] = reinterpret_cast<void *>(&appleFprintf);
}

} // namespace macho
