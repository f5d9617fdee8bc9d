#include "HostArchitecture.h"
#include "MachOError.h"

#include <gtest/gtest.h>

#include <vector>

#if defined(__x86_64__)
namespace {
struct EncodingCase {
  const char *name;
  std::uint32_t encoding;
  std::vector<std::uint8_t> rules;
};

// Each encoding's frame as DWARF rules: the frame's address, then each saved
// register's slot below it (eight bytes each).
const EncodingCase kEncodings[] = {
    {"NoUnwindInformation", 0, {}},
    // push rbp; mov rbp, rsp; rbx and r12 two and one slots below rbp.
    {"FramePointerWithRegisters", 0x01020011, {0x0c, 6, 16, 0x86, 2, 0x83, 4, 0x8c, 3}},
    // 24 bytes of frame: the return address, then r12 and rbx pushed.
    {"FramelessImmediate", 0x02030800, {0x0c, 7, 24, 0x83, 3, 0x8c, 2}},
    // r15, rbx, r14 as the 82nd ordering of three of the six.
    {"FramelessPermutation", 0x02040c52, {0x0c, 7, 32, 0x8f, 4, 0x83, 3, 0x8e, 2}},
    // r14, rbx, r15, r12 as the 186th ordering of four.
    {"FramelessPermutationOfFour", 0x020510ba, {0x0c, 7, 40, 0x8e, 5, 0x83, 4, 0x8f, 3, 0x8c, 2}},
    // All six, in their own order.
    {"FramelessAllSix",
     0x02071800,
     {0x0c, 7, 56, 0x83, 7, 0x8c, 6, 0x8d, 5, 0x8e, 4, 0x8f, 3, 0x86, 2}},
    // All six, the last of their orderings.
    {"FramelessAllSixReversed",
     0x02071acf,
     {0x0c, 7, 56, 0x86, 7, 0x8f, 6, 0x8e, 5, 0x8d, 4, 0x8c, 3, 0x83, 2}},
    // The size read from the function's subq immediate (0x100) plus one slot.
    {"FramelessIndirect", 0x03042000, {0x0c, 7, 0x88, 0x02}},
};

class CompactUnwindRules : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(CompactUnwindRules, DescribeTheFrameTheEncodingDoes) {
  const std::uint8_t function[] = {0x48, 0x81, 0xec, 0x00, 0x00, 0x01, 0x00, 0x00};
  EXPECT_EQ(macho::bodyFrameRules(GetParam().encoding, function, "image"), GetParam().rules);
  EXPECT_EQ(macho::dwarfFrameOffset(GetParam().encoding), std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(X86_64, CompactUnwindRules, ::testing::ValuesIn(kEncodings),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(CompactUnwindRules, DeferToEhFrameOrRefuseWhatTheyCannotSay) {
  EXPECT_EQ(macho::dwarfFrameOffset(0x04000123), 0x123u);
  EXPECT_THROW(macho::bodyFrameRules(0x05000000, {}, "image"), macho::MachOError);
  const std::uint8_t shortFunction[] = {0x48, 0x81};
  EXPECT_THROW(macho::bodyFrameRules(0x03042000, shortFunction, "image"), macho::MachOError);
  EXPECT_EQ(macho::entryFrameRules(), (std::vector<std::uint8_t>{0x0c, 7, 8, 0x90, 1}));
}
} // namespace
#endif
