#include "CompactUnwind.h"

#include "ByteReader.h"

#include <algorithm>

namespace macho {
namespace {
constexpr std::uint32_t kRegularPage = 2;
constexpr std::uint32_t kCompressedPage = 3;
constexpr std::uint32_t kPersonalityMask = 0x30000000;
constexpr std::uint32_t kHasLsda = 0x40000000;
const char *const kWhat = "__unwind_info";

struct Header {
  std::uint32_t commonEncodings, commonCount, personalities, personalityCount, index, indexCount;
};

struct Row {
  std::uint32_t start, encoding;
};

// The rows of one second-level page.
std::vector<Row> pageRows(const ByteReader &reader, const Header &header, std::uint32_t page,
                          std::uint32_t firstFunction) {
  std::vector<Row> rows;
  auto kind = reader.read<std::uint32_t>(page, kWhat);
  auto entries = page + reader.read<std::uint16_t>(page + 4, kWhat);
  auto count = reader.read<std::uint16_t>(page + 6, kWhat);
  if (kind == kRegularPage) {
    for (std::uint32_t i = 0; i < count; ++i)
      rows.push_back({reader.read<std::uint32_t>(entries + i * 8, kWhat),
                      reader.read<std::uint32_t>(entries + i * 8 + 4, kWhat)});
  } else if (kind == kCompressedPage) {
    auto encodings = page + reader.read<std::uint16_t>(page + 8, kWhat);
    auto encodingCount = reader.read<std::uint16_t>(page + 10, kWhat);
    for (std::uint32_t i = 0; i < count; ++i) {
      auto entry = reader.read<std::uint32_t>(entries + i * 4, kWhat);
      std::uint32_t which = entry >> 24;
      std::uint32_t encoding;
      if (which < header.commonCount)
        encoding = reader.read<std::uint32_t>(header.commonEncodings + which * 4, kWhat);
      else if (which - header.commonCount < encodingCount)
        encoding = reader.read<std::uint32_t>(encodings + (which - header.commonCount) * 4, kWhat);
      else
        reader.fail("__unwind_info names encoding " + std::to_string(which) + " of " +
                    std::to_string(header.commonCount + encodingCount));
      rows.push_back({firstFunction + (entry & 0x00ffffff), encoding});
    }
  } else {
    reader.fail("__unwind_info has a page of unknown kind " + std::to_string(kind));
  }
  return rows;
}
} // namespace

std::vector<UnwindEntry> readUnwindInfo(std::span<const std::uint8_t> section,
                                        const std::string &name) {
  ByteReader reader(section, name);
  if (auto version = reader.read<std::uint32_t>(0, kWhat); version != 1)
    reader.fail("__unwind_info is version " + std::to_string(version) + ", not 1");
  auto field = [&](std::uint32_t i) { return reader.read<std::uint32_t>(4 + i * 4, kWhat); };
  Header header{field(0), field(1), field(2), field(3), field(4), field(5)};

  std::vector<std::pair<std::uint32_t, std::uint32_t>> lsdas;
  std::vector<Row> rows;
  std::uint32_t end = 0;
  for (std::uint32_t i = 0; i < header.indexCount; ++i) {
    auto entry = header.index + std::uint64_t(i) * 12;
    auto function = reader.read<std::uint32_t>(entry, kWhat);
    auto page = reader.read<std::uint32_t>(entry + 4, kWhat);
    if (i + 1 == header.indexCount) {
      end = function; // the last entry only marks where the functions end
      break;
    }
    auto lsdaStart = reader.read<std::uint32_t>(entry + 8, kWhat);
    auto lsdaEnd = reader.read<std::uint32_t>(entry + 12 + 8, kWhat);
    for (auto at = lsdaStart; at + 8 <= lsdaEnd; at += 8)
      lsdas.emplace_back(reader.read<std::uint32_t>(at, kWhat),
                         reader.read<std::uint32_t>(at + 4, kWhat));
    if (page) {
      auto pageRowList = pageRows(reader, header, page, function);
      rows.insert(rows.end(), pageRowList.begin(), pageRowList.end());
    }
  }
  if (!std::is_sorted(rows.begin(), rows.end(),
                      [](const Row &a, const Row &b) { return a.start < b.start; }) ||
      (!rows.empty() && rows.back().start > end))
    reader.fail("__unwind_info lists its functions out of order");
  std::sort(lsdas.begin(), lsdas.end());

  std::vector<UnwindEntry> entries;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    UnwindEntry entry{rows[i].start, i + 1 < rows.size() ? rows[i + 1].start : end,
                      rows[i].encoding, 0, 0};
    if (auto personality = (entry.encoding & kPersonalityMask) >> 28) {
      if (personality > header.personalityCount)
        reader.fail("__unwind_info names personality " + std::to_string(personality) + " of " +
                    std::to_string(header.personalityCount));
      entry.personalitySlot =
          reader.read<std::uint32_t>(header.personalities + (personality - 1) * 4, kWhat);
    }
    if (entry.encoding & kHasLsda) {
      auto found = std::lower_bound(lsdas.begin(), lsdas.end(),
                                    std::pair<std::uint32_t, std::uint32_t>(rows[i].start, 0));
      if (found == lsdas.end() || found->first != rows[i].start)
        reader.fail("__unwind_info has no LSDA for the function at " +
                    std::to_string(rows[i].start));
      entry.lsda = found->second;
    }
    if (entry.start < entry.end)
      entries.push_back(entry);
  }
  return entries;
}

} // namespace macho
