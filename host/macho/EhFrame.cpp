#include "EhFrame.h"

#include "ByteReader.h"

namespace macho {
namespace {
constexpr std::uint8_t kOmit = 0xff;
constexpr std::uint8_t kIndirect = 0x80;
constexpr std::uint8_t kApplicationMask = 0x70;
constexpr std::uint8_t kPcRelative = 0x10;
const char *const kWhat = "__eh_frame";

class FrameReader {
public:
  FrameReader(std::span<const std::uint8_t> image, std::uint64_t sectionOffset,
              std::uint64_t sectionSize, const std::string &name)
      : image_(image), section_(image, name), base_(sectionOffset),
        reader_(section_.slice(sectionOffset, sectionSize, kWhat), name) {}

  const ByteReader &reader() const { return reader_; }

  // A record's body: where it starts after its length, and where it ends.
  std::pair<std::uint64_t, std::uint64_t> record(std::uint64_t at) const {
    auto length = reader_.read<std::uint32_t>(at, kWhat);
    if (length == 0xffffffff)
      reader_.fail("__eh_frame has a 64-bit record, which the loader does not read");
    reader_.slice(at + 4, length, "a record of __eh_frame");
    return {at + 4, at + 4 + length};
  }

  std::uint64_t pointer(std::uint64_t &at, std::uint8_t encoding) const {
    auto place = reinterpret_cast<std::uint64_t>(image_.data()) + base_ + at;
    std::uint64_t value;
    switch (encoding & 0x0f) {
    case 0x00:
    case 0x04:
    case 0x0c:
      value = reader_.read<std::uint64_t>(at, kWhat);
      at += 8;
      break;
    case 0x03:
      value = reader_.read<std::uint32_t>(at, kWhat);
      at += 4;
      break;
    case 0x0b:
      value = static_cast<std::uint64_t>(
          static_cast<std::int64_t>(reader_.read<std::int32_t>(at, kWhat)));
      at += 4;
      break;
    case 0x01:
      value = reader_.uleb(at, kWhat);
      break;
    case 0x09:
      value = static_cast<std::uint64_t>(reader_.sleb(at, kWhat));
      break;
    default:
      reader_.fail("__eh_frame has a pointer encoding " + std::to_string(encoding) +
                   " the loader does not read");
    }
    switch (encoding & kApplicationMask) {
    case 0:
      break;
    case kPcRelative:
      value += place;
      break;
    default:
      reader_.fail("__eh_frame has a pointer encoding " + std::to_string(encoding) +
                   " the loader does not read");
    }
    if (encoding & kIndirect)
      value = section_.read<std::uint64_t>(offsetInImage(value, 8), "a pointer of __eh_frame");
    return value;
  }

  // Where [address, address + size) starts in the image, which must hold it.
  std::uint64_t offsetInImage(std::uint64_t address, std::uint64_t size) const {
    auto offset = address - reinterpret_cast<std::uint64_t>(image_.data());
    section_.slice(offset, size, "a pointer of __eh_frame");
    return offset;
  }

private:
  std::span<const std::uint8_t> image_;
  ByteReader section_;
  std::uint64_t base_;
  ByteReader reader_;
};
} // namespace

DwarfFrame readDwarfFrame(std::span<const std::uint8_t> image, std::uint64_t sectionOffset,
                          std::uint64_t sectionSize, std::uint32_t fdeOffset,
                          const std::string &name) {
  FrameReader frames(image, sectionOffset, sectionSize, name);
  const auto &reader = frames.reader();
  auto [fde, fdeEnd] = frames.record(fdeOffset);
  auto cieDistance = reader.read<std::uint32_t>(fde, kWhat);
  if (!cieDistance || cieDistance > fde)
    reader.fail("an FDE of __eh_frame points at no CIE");
  auto [cie, cieEnd] = frames.record(fde - cieDistance);
  if (reader.read<std::uint32_t>(cie, kWhat) != 0)
    reader.fail("an FDE of __eh_frame points at another FDE");

  DwarfFrame frame{};
  auto at = cie + 4;
  auto version = reader.read<std::uint8_t>(at++, kWhat);
  if (version != 1 && version != 3)
    reader.fail("__eh_frame has a CIE of version " + std::to_string(version));
  auto augmentation = reader.cstring(at, kWhat);
  at += augmentation.size() + 1;
  frame.codeAlignment = reader.uleb(at, kWhat);
  frame.dataAlignment = reader.sleb(at, kWhat);
  auto column = version == 1 ? reader.read<std::uint8_t>(at++, kWhat) : reader.uleb(at, kWhat);
  if (column > 0xff)
    reader.fail("__eh_frame's return column " + std::to_string(column) + " is too large");
  frame.returnColumn = static_cast<std::uint8_t>(column);
  std::uint8_t lsdaEncoding = kOmit, fdeEncoding = 0;
  if (!augmentation.starts_with('z'))
    reader.fail("__eh_frame has a CIE without augmentation data (\"" + augmentation + "\")");
  auto dataLength = reader.uleb(at, kWhat);
  auto dataEnd = at + dataLength;
  for (char c : augmentation.substr(1)) {
    if (c == 'P') {
      auto encoding = reader.read<std::uint8_t>(at++, kWhat);
      frame.personality = frames.pointer(at, encoding);
    } else if (c == 'L') {
      lsdaEncoding = reader.read<std::uint8_t>(at++, kWhat);
    } else if (c == 'R') {
      fdeEncoding = reader.read<std::uint8_t>(at++, kWhat);
    } else {
      reader.fail("__eh_frame has a CIE with augmentation \"" + augmentation + "\"");
    }
  }
  if (at > dataEnd || dataEnd > cieEnd)
    reader.fail("a CIE's augmentation data of __eh_frame runs past its end");
  auto entry = reader.slice(dataEnd, cieEnd - dataEnd, kWhat);
  frame.entryRules.assign(entry.begin(), entry.end());

  at = fde + 4;
  frame.start = frames.pointer(at, fdeEncoding);
  frame.size = frames.pointer(at, fdeEncoding & 0x0f);
  frames.offsetInImage(frame.start, frame.size);
  auto fdeDataEnd = reader.uleb(at, kWhat) + at;
  if (lsdaEncoding != kOmit) {
    frame.lsda = frames.pointer(at, lsdaEncoding);
    if (frame.lsda)
      frames.offsetInImage(frame.lsda, 1);
  }
  if (at > fdeDataEnd || fdeDataEnd > fdeEnd)
    reader.fail("an FDE's augmentation data of __eh_frame runs past its end");
  auto body = reader.slice(fdeDataEnd, fdeEnd - fdeDataEnd, kWhat);
  frame.bodyRules.assign(body.begin(), body.end());
  return frame;
}

} // namespace macho
