#include "GlowFrames.h"
#include "GlowRendererMessages.h"
#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "glow/QuorClamp.h"
#include "metal/MTLDevice.h"
#include "testing/MetalTesting.h"

#include <cmath>
#include <limits>
#include <string>

using platform::testing::fragmentCounts;
using platform::testing::lastPresentedPixels;

namespace {

class GlowEarlyOut : public GlowFrames, public ::testing::WithParamInterface<Frame> {};

TEST_P(GlowEarlyOut, LeavesEveryByteAsTheFullPathDrawsIt) {
  const auto &frame = GetParam();
  GlowRendererMessages shipped;
  GlowRendererMessages full(glowRendererWithoutEarlyOut());
  auto early = draw(shipped, frame);
  const auto settled = fragmentCounts().settledEarly;
  auto expected = draw(full, frame);
  EXPECT_EQ(fragmentCounts().settledEarly, settled) << "the full path settles nothing";
  ASSERT_EQ(early.size(), expected.size());
  size_t differing = 0;
  for (size_t i = 0; i < early.size(); ++i)
    differing += early[i] != expected[i];
  EXPECT_EQ(differing, 0u) << "bytes that differ";
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Frames, GlowEarlyOut,
    ::testing::Values(Frame{"Product", {720, 450}, 2, 24, 1, 12, 1, 0.6, 2.5},
                      Frame{"WidePadding", {640, 400}, 2, 40, 1, 16, 1.2, 0.7, 11.75},
                      Frame{"QuietAndThin", {500, 300}, 1, 30, 0.1, 0, 1, 0, 0},
                      Frame{"LivelyAndBroad", {500, 300}, 1.5, 30, 4, 80, 1.5, 1, 1000.37},
                      Frame{"NoPadding", {400, 260}, 2, 0, 1, 12, 1, 0.4, 7.2},
                      Frame{"LargePadding", {160, 120}, 1, 100, 2, 30, 1, 0.5, 3.3},
                      Frame{"Faint", {500, 300}, 1, 30, 1, 12, 0.02, 0.3, 5},
                      Frame{"Dark", {500, 300}, 1, 30, 1, 12, 0, 0.3, 5},
                      Frame{"ActivityBeyondOne", {500, 300}, 1, 30, 1, 12, 1, 3, 5},
                      Frame{"NegativeIntensity", {300, 200}, 1, 20, 1, 12, -1, 0.5, 5},
                      Frame{"IntensityNaN", {300, 200}, 1, 20, 1, 12, kNaN, 0.5, 5},
                      Frame{"ScaleInfinite", {300, 200}, 1, 20, kInfinity, 12, 1, 0.5, 5},
                      Frame{"IntensityInfinite", {300, 200}, 1, 20, 1, 12, kInfinity, 0.5, 5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GlowFrames, EarlyTestSettlesTheOverlaysMiddle) {
  GlowRendererMessages renderer;
  const auto before = fragmentCounts();
  draw(renderer, {"Product", {1440, 900}, 2, 24, 1, 12, 1, 0.6, 2.5});
  const auto after = fragmentCounts();
  const double share = static_cast<double>(after.settledEarly - before.settledEarly) /
                       static_cast<double>(after.rasterized - before.rasterized);
  // Everything further inside than the halo's reach, some 330 pixels.
  EXPECT_GT(share, 0.4);
  EXPECT_LT(share, 0.5);
}

} // namespace
