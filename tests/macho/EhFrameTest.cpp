#include "EhFrame.h"
#include "MachOError.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {
constexpr std::size_t kSection = 0x100, kFunction = 0x20, kLsda = 0x40, kPersonalitySlot = 0x80;

// An image with an __eh_frame of one CIE ("zPLR", its pointers relative to
// where they are, the personality's through a slot) and one FDE.
struct Image {
  std::vector<std::uint8_t> bytes = std::vector<std::uint8_t>(0x200);
  std::size_t fde = 0;
  std::int32_t cieDistance = 0;
  std::int64_t functionAt = kFunction;

  void at(std::size_t offset, const std::vector<std::uint8_t> &values) {
    std::memcpy(bytes.data() + offset, values.data(), values.size());
  }
  template <class T> void word(std::size_t offset, T value) {
    std::memcpy(bytes.data() + offset, &value, sizeof value);
  }
  // A 4-byte pc-relative field at offset that reaches target.
  void relative(std::size_t offset, std::int64_t target) {
    word(offset, static_cast<std::int32_t>(target - std::int64_t(offset)));
  }

  Image &build() {
    word<std::uint64_t>(kPersonalitySlot, 0x1234);
    std::size_t cie = kSection;
    word<std::uint32_t>(cie, 24);
    at(cie + 4, {0, 0, 0, 0, 1, 'z', 'P', 'L', 'R', 0, 1, 0x78, 16, 7, 0x9b});
    relative(cie + 19, kPersonalitySlot);
    at(cie + 23, {0x1b, 0x1b, 0x0c, 0x07});
    fde = cie + 28;
    word<std::uint32_t>(fde, 24);
    word<std::uint32_t>(fde + 4, static_cast<std::uint32_t>(cieDistance ? cieDistance : 32));
    relative(fde + 8, functionAt);
    word<std::int32_t>(fde + 12, 0x10);
    at(fde + 16, {4});
    relative(fde + 17, kLsda);
    at(fde + 21, {0x0e, 0x10, 0x00});
    return *this;
  }

  macho::DwarfFrame read() {
    return macho::readDwarfFrame(bytes, kSection, 0x80, std::uint32_t(fde - kSection), "image");
  }
};
} // namespace

// Every pointer comes out absolute, the indirect personality read from its
// slot, and the rules as they were.
TEST(EhFrame, ReadsAnFdeWithItsCiesPointersMadeAbsolute) {
  Image image;
  auto frame = image.build().read();
  auto base = reinterpret_cast<std::uint64_t>(image.bytes.data());
  EXPECT_EQ(frame.start, base + kFunction);
  EXPECT_EQ(frame.size, 0x10u);
  EXPECT_EQ(frame.personality, 0x1234u);
  EXPECT_EQ(frame.lsda, base + kLsda);
  EXPECT_EQ(frame.codeAlignment, 1u);
  EXPECT_EQ(frame.dataAlignment, -8);
  EXPECT_EQ(frame.returnColumn, 16);
  // With the records' padding.
  EXPECT_EQ(frame.entryRules, (std::vector<std::uint8_t>{0x0c, 0x07, 0}));
  EXPECT_EQ(frame.bodyRules, (std::vector<std::uint8_t>{0x0e, 0x10, 0, 0, 0, 0, 0}));
}

TEST(EhFrame, RefusesAnFdeWhoseCieOrFunctionLiesElsewhere) {
  Image noCie;
  noCie.cieDistance = 0x1000;
  EXPECT_THROW(noCie.build().read(), macho::MachOError);
  Image farFunction;
  farFunction.functionAt = 0x10000;
  try {
    farFunction.build().read();
    FAIL() << "read";
  } catch (const macho::MachOError &error) {
    EXPECT_STREQ(error.what(), "image: a pointer of __eh_frame lies past the end");
  }
}
