#include "FrameRegistration.h"

#include "HostArchitecture.h"
#include "MachOError.h"

#include <cstring>
#include <map>

extern "C" void __register_frame(void *begin);
extern "C" void __deregister_frame(void *begin);

namespace macho {
namespace {
constexpr std::uint8_t kAbsolutePointer = 0x00;
constexpr std::uint8_t kDataAlignment = 0x78; // -8, as a signed LEB128
constexpr std::uint8_t kNop = 0x00;

template <class T> void put(std::vector<std::uint8_t> &out, T value) {
  auto at = out.size();
  out.resize(at + sizeof value);
  std::memcpy(out.data() + at, &value, sizeof value);
}

// Ends a record that began at start: pads it to a multiple of eight bytes
// and fills in its length.
void finish(std::vector<std::uint8_t> &out, std::size_t start) {
  while ((out.size() - start) % 8)
    out.push_back(kNop);
  auto length = static_cast<std::uint32_t>(out.size() - start - 4);
  std::memcpy(out.data() + start, &length, sizeof length);
}

// A CIE for frames with this personality routine (none when zero).
std::size_t addCie(std::vector<std::uint8_t> &out, std::uint64_t personality) {
  auto start = out.size();
  put<std::uint32_t>(out, 0);
  put<std::uint32_t>(out, 0); // the CIE id
  out.push_back(1);           // version
  const char *augmentation = personality ? "zPLR" : "zR";
  out.insert(out.end(), augmentation, augmentation + std::strlen(augmentation) + 1);
  out.push_back(1); // code alignment
  out.push_back(kDataAlignment);
  out.push_back(returnAddressColumn());
  if (personality) {
    out.push_back(1 + 8 + 1 + 1);
    out.push_back(kAbsolutePointer);
    put(out, personality);
    out.push_back(kAbsolutePointer); // LSDA
  } else {
    out.push_back(1);
  }
  out.push_back(kAbsolutePointer); // FDE addresses
  auto rules = entryFrameRules();
  out.insert(out.end(), rules.begin(), rules.end());
  finish(out, start);
  return start;
}
} // namespace

FrameRegistration::FrameRegistration(std::span<const std::uint8_t> image,
                                     const std::vector<UnwindEntry> &rows,
                                     const std::string &name) {
  auto base = reinterpret_cast<std::uint64_t>(image.data());
  std::map<std::uint64_t, std::size_t> cies;
  for (const auto &row : rows) {
    if (row.end > image.size())
      throw MachOError(name + ": __unwind_info describes a function past the image's end");
    auto rules = bodyFrameRules(row.encoding, image.subspan(row.start), name);
    if (rules.empty())
      continue;
    std::uint64_t personality = 0;
    if (row.personalitySlot) {
      if (row.personalitySlot > image.size() - 8)
        throw MachOError(name + ": a personality routine's pointer lies past the image's end");
      std::memcpy(&personality, image.data() + row.personalitySlot, sizeof personality);
    }
    if (row.lsda && (!personality || row.lsda >= image.size()))
      throw MachOError(name + ": a function's LSDA " +
                       (personality ? "lies past the image's end" : "has no personality routine"));
    auto cie = cies.find(personality);
    if (cie == cies.end())
      cie = cies.emplace(personality, addCie(frames_, personality)).first;

    auto start = frames_.size();
    put<std::uint32_t>(frames_, 0);
    put(frames_, static_cast<std::uint32_t>(frames_.size() - cie->second));
    put(frames_, base + row.start);
    put<std::uint64_t>(frames_, row.end - row.start);
    if (personality) {
      frames_.push_back(8);
      put<std::uint64_t>(frames_, row.lsda ? base + row.lsda : 0);
    } else {
      frames_.push_back(0);
    }
    frames_.insert(frames_.end(), rules.begin(), rules.end());
    finish(frames_, start);
  }
  put<std::uint32_t>(frames_, 0);
  __register_frame(frames_.data());
}

FrameRegistration::~FrameRegistration() { __deregister_frame(frames_.data()); }

} // namespace macho
