#include "FrameRegistration.h"

#include "DwarfRules.h"
#include "EhFrame.h"
#include "HostArchitecture.h"
#include "MachOError.h"

#include <cstring>
#include <map>
#include <tuple>

extern "C" void __register_frame(void *begin);
extern "C" void __deregister_frame(void *begin);

namespace macho {
namespace {
constexpr std::uint8_t kAbsolutePointer = 0x00;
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

// A frame description as the unwinder is given it: every pointer absolute.
struct Description {
  std::uint64_t start, size, personality, lsda, codeAlignment;
  std::int64_t dataAlignment;
  std::uint8_t returnColumn;
  std::vector<std::uint8_t> entryRules, bodyRules;
};

class Writer {
public:
  explicit Writer(std::vector<std::uint8_t> &out) : out_(out) {}

  void add(const Description &d) {
    auto key = std::make_tuple(d.personality, d.codeAlignment, d.dataAlignment, d.returnColumn,
                               d.entryRules);
    auto cie = cies_.find(key);
    if (cie == cies_.end())
      cie = cies_.emplace(key, addCie(d)).first;
    auto start = out_.size();
    put<std::uint32_t>(out_, 0);
    put(out_, static_cast<std::uint32_t>(out_.size() - cie->second));
    put(out_, d.start);
    put(out_, d.size);
    if (d.personality) {
      out_.push_back(8);
      put(out_, d.lsda);
    } else {
      out_.push_back(0);
    }
    out_.insert(out_.end(), d.bodyRules.begin(), d.bodyRules.end());
    finish(out_, start);
  }

private:
  std::size_t addCie(const Description &d) {
    auto start = out_.size();
    put<std::uint32_t>(out_, 0);
    put<std::uint32_t>(out_, 0); // the CIE id
    out_.push_back(1);           // version
    const char *augmentation = d.personality ? "zPLR" : "zR";
    out_.insert(out_.end(), augmentation, augmentation + std::strlen(augmentation) + 1);
    dwarf::uleb(out_, d.codeAlignment);
    dwarf::sleb(out_, d.dataAlignment);
    out_.push_back(d.returnColumn);
    if (d.personality) {
      out_.push_back(1 + 8 + 1 + 1);
      out_.push_back(kAbsolutePointer);
      put(out_, d.personality);
      out_.push_back(kAbsolutePointer); // LSDA
    } else {
      out_.push_back(1);
    }
    out_.push_back(kAbsolutePointer); // FDE addresses
    out_.insert(out_.end(), d.entryRules.begin(), d.entryRules.end());
    finish(out_, start);
    return start;
  }

  std::vector<std::uint8_t> &out_;
  std::map<std::tuple<std::uint64_t, std::uint64_t, std::int64_t, std::uint8_t,
                      std::vector<std::uint8_t>>,
           std::size_t>
      cies_;
};
} // namespace

FrameRegistration::FrameRegistration(std::span<const std::uint8_t> image,
                                     const std::vector<UnwindEntry> &rows,
                                     std::span<const std::uint8_t> ehFrame,
                                     const std::string &name) {
  auto base = reinterpret_cast<std::uint64_t>(image.data());
  Writer writer(frames_);
  for (const auto &row : rows) {
    if (row.end > image.size())
      throw MachOError(name + ": __unwind_info describes a function past the image's end");
    if (auto offset = dwarfFrameOffset(row.encoding)) {
      if (ehFrame.empty())
        throw MachOError(name + ": a function's unwind information is in __eh_frame, which it "
                                "does not have");
      auto frame = readDwarfFrame(image, std::uint64_t(ehFrame.data() - image.data()),
                                  ehFrame.size(), *offset, name);
      writer.add({frame.start, frame.size, frame.personality, frame.lsda, frame.codeAlignment,
                  frame.dataAlignment, frame.returnColumn, frame.entryRules, frame.bodyRules});
      continue;
    }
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
    writer.add({base + row.start, row.end - row.start, personality, row.lsda ? base + row.lsda : 0,
                1, -8, returnAddressColumn(), entryFrameRules(), rules});
  }
  put<std::uint32_t>(frames_, 0);
  __register_frame(frames_.data());
}

FrameRegistration::~FrameRegistration() { __deregister_frame(frames_.data()); }

} // namespace macho
