#include "FrameRegistration.h"
#include "HostArchitecture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <vector>

namespace {
struct EhBases {
  void *text, *data, *function;
};
} // namespace

// The unwinder's own lookup of the description covering an address.
extern "C" const void *_Unwind_Find_FDE(void *pc, EhBases *bases);

namespace {
// A frame kept in a frame pointer, in this architecture's encoding.
std::uint32_t framePointerEncoding() {
  return macho::hostCpuType() == 0x01000007 ? 0x01000000 : 0x04000000;
}

void *functionCovering(std::uint8_t *address) {
  EhBases bases{};
  return _Unwind_Find_FDE(address, &bases) ? bases.function : nullptr;
}
} // namespace

// Each row with unwind information is known to the unwinder, with its
// personality or without, while the registration lives; a row without is not.
TEST(FrameRegistration, MakesEachDescribedFunctionKnownToTheUnwinderWhileItLives) {
  std::vector<std::uint8_t> image(0x100);
  std::uint64_t personality = 0x1234;
  std::memcpy(image.data() + 0x80, &personality, sizeof personality);
  auto *base = image.data();
  std::vector<macho::UnwindEntry> rows = {{0x10, 0x20, framePointerEncoding(), 0, 0},
                                          {0x20, 0x30, 0, 0, 0},
                                          {0x30, 0x40, framePointerEncoding(), 0x80, 0x90}};
  std::optional<macho::FrameRegistration> frames;
  frames.emplace(image, rows, std::span<const std::uint8_t>(), "image");
  EXPECT_EQ(functionCovering(base + 0x18), base + 0x10);
  EXPECT_EQ(functionCovering(base + 0x28), nullptr);
  EXPECT_EQ(functionCovering(base + 0x3f), base + 0x30);
  EXPECT_EQ(functionCovering(base + 0x40), nullptr);
  frames.reset();
  EXPECT_EQ(functionCovering(base + 0x18), nullptr);
}
