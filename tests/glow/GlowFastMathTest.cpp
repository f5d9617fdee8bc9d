#include "GlowFrames.h"

#include <cmath>
#include <cstdlib>

namespace {

class GlowFastMath : public GlowFrames {
protected:
  // A renderer of its own each time, built for the device of the moment.
  std::vector<std::uint8_t> draw(const Frame &f) {
    GlowRendererMessages renderer;
    return GlowFrames::draw(renderer, f);
  }
};

} // namespace

// The glow is built with the platform's default fast math: against the
// exact build, each frame's bytes move no further than a GPU's own rounding
// may move them.
TEST_F(GlowFastMath, StaysWithinAGPUsRoundingOfTheExactBuild) {
  for (const Frame &frame : {Frame{"Product", {720, 450}, 2, 24, 1, 12, 1, 0.6, 2.5},
                             Frame{"Start", {500, 300}, 1, 30, 1, 12, 1, 0.5, 0},
                             Frame{"FarIntoTheAnimation", {500, 300}, 1, 30, 1, 12, 1, 0.5, 4321.7},
                             Frame{"Broad", {400, 260}, 1.5, 40, 4, 80, 1, 1, 17.3}}) {
    SCOPED_TRACE(frame.name);
    auto fast = draw(frame);
    // A device of its own, which the renderer builds its pipeline for anew.
    platform::testing::setMetalDevices({{"Exact", false}});
    platform::testing::setDefaultMathMode(MTLMathModeSafe);
    auto exact = draw(frame);
    platform::testing::setMetalDevices({{"Fast", false}});
    platform::testing::setDefaultMathMode(MTLMathModeFast);
    ASSERT_EQ(fast.size(), exact.size());
    ASSERT_FALSE(exact.empty());
    int largest = 0;
    std::size_t total = 0, overOne = 0;
    for (std::size_t pixel = 0; pixel < exact.size(); pixel += 4) {
      int pixelLargest = 0;
      for (std::size_t i = pixel; i < pixel + 4; ++i) {
        int difference = std::abs(fast[i] - exact[i]);
        pixelLargest = std::max(pixelLargest, difference);
        total += static_cast<std::size_t>(difference);
      }
      largest = std::max(largest, pixelLargest);
      overOne += pixelLargest > 1;
    }
    const double pixels = static_cast<double>(exact.size() / 4);
    EXPECT_LE(largest, 10);
    EXPECT_LT(static_cast<double>(total) / static_cast<double>(exact.size()), 0.02);
    EXPECT_LE(static_cast<double>(overOne) / pixels, 0.005);
  }
}
