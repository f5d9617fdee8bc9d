#include "CompactUnwind.h"
#include "MachOError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
// An __unwind_info of two pages: a regular one (a plain function, then one
// with the personality and an LSDA) and a compressed one (one function with
// the common encoding, one with the page's own).
struct UnwindInfo {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(136);
  std::uint32_t version = 1;
  std::uint32_t secondEntry = (1u << 24) | 0x80;

  template <class T> void put(std::size_t at, std::initializer_list<T> values) {
    for (T value : values) {
      std::memcpy(bytes.data() + at, &value, sizeof value);
      at += sizeof value;
    }
  }

  std::vector<macho::UnwindEntry> read() {
    put<std::uint32_t>(0, {version, 28, 1, 32, 1, 36, 3});
    put<std::uint32_t>(28, {0x01000000});
    put<std::uint32_t>(32, {0x80});
    put<std::uint32_t>(36, {0x100, 72, 120, 0x200, 96, 128, 0x300, 0, 128});
    put<std::uint32_t>(72, {2});
    put<std::uint16_t>(76, {8, 2});
    put<std::uint32_t>(80, {0x100, 0x01000000, 0x110, 0x51000000});
    put<std::uint32_t>(96, {3});
    put<std::uint16_t>(100, {12, 2, 20, 1});
    put<std::uint32_t>(108, {0, secondEntry, 0x02010000});
    put<std::uint32_t>(120, {0x110, 0x500});
    return macho::readUnwindInfo(bytes, "image");
  }
};

bool same(const macho::UnwindEntry &a, const macho::UnwindEntry &b) {
  return a.start == b.start && a.end == b.end && a.encoding == b.encoding &&
         a.personalitySlot == b.personalitySlot && a.lsda == b.lsda;
}
} // namespace

TEST(CompactUnwind, ReadsEachFunctionsRowFromRegularAndCompressedPages) {
  auto entries = UnwindInfo().read();
  const macho::UnwindEntry expected[] = {{0x100, 0x110, 0x01000000, 0, 0},
                                         {0x110, 0x200, 0x51000000, 0x80, 0x500},
                                         {0x200, 0x280, 0x01000000, 0, 0},
                                         {0x280, 0x300, 0x02010000, 0, 0}};
  ASSERT_EQ(entries.size(), std::size(expected));
  for (std::size_t i = 0; i < entries.size(); ++i)
    EXPECT_TRUE(same(entries[i], expected[i])) << i;
}

TEST(CompactUnwind, RefusesAnotherVersionAndAnEncodingItDoesNotHave) {
  UnwindInfo later;
  later.version = 2;
  EXPECT_THROW(later.read(), macho::MachOError);
  UnwindInfo missing;
  missing.secondEntry = (5u << 24) | 0x80;
  try {
    missing.read();
    FAIL() << "read";
  } catch (const macho::MachOError &error) {
    EXPECT_STREQ(error.what(), "image: __unwind_info names encoding 5 of 2");
  }
}
