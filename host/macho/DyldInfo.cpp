#include "DyldInfo.h"

#include "ByteReader.h"

namespace macho {
namespace {
constexpr std::uint8_t kOpcodeMask = 0xf0;
constexpr std::uint8_t kImmediateMask = 0x0f;
constexpr std::uint8_t kTypePointer = 1;
constexpr std::uint8_t kWeakImportFlag = 0x1;
constexpr std::uint64_t kPointerSize = 8;

// Where the opcodes point next, checked against the segment they name.
class Cursor {
public:
  Cursor(const Slice &slice, const ByteReader &reader, const char *what)
      : slice_(slice), reader_(reader), what_(what) {
    for (const auto &segment : slice.segments)
      budget_ += segment.memorySize / kPointerSize;
  }

  void setSegment(std::uint64_t index, std::uint64_t offset) {
    if (index >= slice_.segments.size())
      reader_.fail(std::string(what_) + " name segment " + std::to_string(index) + " of " +
                   std::to_string(slice_.segments.size()));
    segment_ = &slice_.segments[index];
    offset_ = offset;
  }
  void advance(std::uint64_t bytes) { offset_ += bytes; }

  // The address of the pointer to fix up here.
  std::uint64_t take() {
    if (!segment_)
      reader_.fail(std::string(what_) + " fix up a pointer before naming its segment");
    if (offset_ > segment_->memorySize - kPointerSize || segment_->memorySize < kPointerSize)
      reader_.fail(std::string(what_) + " fix up a pointer outside segment " + segment_->name);
    if (budget_-- == 0)
      reader_.fail(std::string(what_) + " fix up more pointers than the image holds");
    return segment_->address + offset_;
  }

private:
  const Slice &slice_;
  const ByteReader &reader_;
  const char *what_;
  const Segment *segment_ = nullptr;
  std::uint64_t offset_ = 0;
  std::uint64_t budget_ = 0;
};

void requirePointerType(const ByteReader &reader, std::uint8_t type, const char *what) {
  if (type != kTypePointer)
    reader.fail(std::string(what) + " use fix-up type " + std::to_string(type) +
                ", which patches code; only pointers are loaded");
}
} // namespace

std::vector<std::uint64_t> readRebases(const Slice &slice, const std::string &name) {
  const char *what = "the rebase opcodes";
  ByteReader reader(slice.bytes.subspan(slice.rebases.offset, slice.rebases.size), name);
  Cursor cursor(slice, reader, what);
  std::vector<std::uint64_t> addresses;
  std::uint64_t at = 0;
  while (at < reader.size()) {
    auto byte = reader.read<std::uint8_t>(at++, what);
    std::uint8_t immediate = byte & kImmediateMask;
    switch (byte & kOpcodeMask) {
    case 0x00: // done
      return addresses;
    case 0x10: // set type
      requirePointerType(reader, immediate, what);
      break;
    case 0x20: // set segment and offset
      cursor.setSegment(immediate, reader.uleb(at, what));
      break;
    case 0x30: // add address
      cursor.advance(reader.uleb(at, what));
      break;
    case 0x40: // add address, scaled
      cursor.advance(immediate * kPointerSize);
      break;
    case 0x50: // rebase immediate times
      for (unsigned i = 0; i < immediate; ++i) {
        addresses.push_back(cursor.take());
        cursor.advance(kPointerSize);
      }
      break;
    case 0x60: // rebase uleb times
      for (auto n = reader.uleb(at, what); n; --n) {
        addresses.push_back(cursor.take());
        cursor.advance(kPointerSize);
      }
      break;
    case 0x70: // rebase and add address
      addresses.push_back(cursor.take());
      cursor.advance(reader.uleb(at, what) + kPointerSize);
      break;
    case 0x80: { // rebase uleb times, skipping uleb
      auto n = reader.uleb(at, what);
      auto skip = reader.uleb(at, what);
      for (; n; --n) {
        addresses.push_back(cursor.take());
        cursor.advance(skip + kPointerSize);
      }
      break;
    }
    default:
      reader.fail(std::string(what) + " hold an unknown opcode " + std::to_string(byte));
    }
  }
  return addresses;
}

std::vector<Bind> readBinds(const Slice &slice, FileRange range, bool lazy,
                            const std::string &name) {
  const char *what = lazy ? "the lazy bind opcodes" : "the bind opcodes";
  ByteReader reader(slice.bytes.subspan(range.offset, range.size), name);
  Cursor cursor(slice, reader, what);
  std::vector<Bind> binds;
  Bind next{0, 0, {}, 0, false};
  bool named = false;
  auto bind = [&] {
    if (!named)
      reader.fail(std::string(what) + " bind a pointer before naming its symbol");
    next.address = cursor.take();
    binds.push_back(next);
  };
  std::uint64_t at = 0;
  while (at < reader.size()) {
    auto byte = reader.read<std::uint8_t>(at++, what);
    std::uint8_t immediate = byte & kImmediateMask;
    switch (byte & kOpcodeMask) {
    case 0x00: // done: the lazy opcodes go on with the next entry
      if (!lazy)
        return binds;
      break;
    case 0x10: // library ordinal
      next.ordinal = immediate;
      break;
    case 0x20:
      next.ordinal = static_cast<std::int64_t>(reader.uleb(at, what));
      break;
    case 0x30: // special ordinal: 0 or a small negative number
      next.ordinal = immediate ? static_cast<std::int8_t>(0xf0 | immediate) : 0;
      break;
    case 0x40: // symbol name and flags
      next.symbol = reader.cstring(at, what);
      at += next.symbol.size() + 1;
      next.weakImport = immediate & kWeakImportFlag;
      named = true;
      break;
    case 0x50:
      requirePointerType(reader, immediate, what);
      break;
    case 0x60:
      next.addend = reader.sleb(at, what);
      break;
    case 0x70:
      cursor.setSegment(immediate, reader.uleb(at, what));
      break;
    case 0x80:
      cursor.advance(reader.uleb(at, what));
      break;
    case 0x90: // bind
      bind();
      cursor.advance(kPointerSize);
      break;
    case 0xa0: // bind and add address
      bind();
      cursor.advance(reader.uleb(at, what) + kPointerSize);
      break;
    case 0xb0: // bind and add address, scaled
      bind();
      cursor.advance(immediate * kPointerSize + kPointerSize);
      break;
    case 0xc0: { // bind uleb times, skipping uleb
      auto n = reader.uleb(at, what);
      auto skip = reader.uleb(at, what);
      for (; n; --n) {
        bind();
        cursor.advance(skip + kPointerSize);
      }
      break;
    }
    default:
      reader.fail(std::string(what) + " hold an unknown opcode " + std::to_string(byte));
    }
  }
  return binds;
}

} // namespace macho
