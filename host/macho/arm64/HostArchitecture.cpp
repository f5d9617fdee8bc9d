#include "../HostArchitecture.h"

#include "../DwarfRules.h"
#include "../MachOError.h"
#include "../MachOSlice.h"
#include "../Shims.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace macho {
namespace {
using dwarf::defineCfa;
using dwarf::saved;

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

// The saved pairs' rules, the first `slot` slots below the frame.
void savedPairs(std::vector<std::uint8_t> &rules, std::uint32_t encoding, std::uint64_t slot) {
  for (const auto &pair : kSavedPairs)
    if (encoding & pair.bit) {
      saved(rules, pair.first, slot++);
      saved(rules, pair.second, slot++);
    }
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

int appleSnprintf(char *text, std::size_t size, const char *format, ...) {
  va_list arguments;
  va_start(arguments, format);
  ArgumentList list;
  std::memcpy(&list, &arguments, sizeof list);
  list.generalOffset = 0;
  list.vectorOffset = 0;
  std::memcpy(&arguments, &list, sizeof list);
  int written = std::vsnprintf(text, size, format, arguments);
  va_end(arguments);
  return written;
}

// Apple's argument list is the address of the next argument's stack slot;
// glibc's, with its register areas used up, reads from there on.
int appleVsnprintf(char *text, std::size_t size, const char *format, void *appleArguments) {
  ArgumentList list{appleArguments, nullptr, nullptr, 0, 0};
  va_list arguments;
  std::memcpy(&arguments, &list, sizeof list);
  return std::vsnprintf(text, size, format, arguments);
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
    // sp moved down by the size, the return address in lr, the pairs at
    // the top of the function's stack.
    defineCfa(rules, kSp, ((encoding >> 12) & 0xfff) * 16);
    savedPairs(rules, encoding & kSavedPairsMask, 1);
    break;
  case kModeFrame: {
    // stp fp, lr at fp: the frame is fp + 16, the pairs below fp.
    defineCfa(rules, kFp, 16);
    saved(rules, kLr, 1);
    saved(rules, kFp, 2);
    savedPairs(rules, encoding, 3);
    break;
  }
  default:
    throw MachOError(name + ": unknown compact unwind mode " +
                     std::to_string((encoding & kModeMask) >> 24));
  }
  return rules;
}

void addArchitectureShims(ShimTable &table) {
  // The libraries' variadic calls and argument lists, read Apple's way.
  table.symbols["_fprintf"] = reinterpret_cast<void *>(&appleFprintf);
  table.symbols["_snprintf"] = reinterpret_cast<void *>(&appleSnprintf);
  table.symbols["_vsnprintf"] = reinterpret_cast<void *>(&appleVsnprintf);
}

} // namespace macho
