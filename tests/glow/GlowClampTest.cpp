#include "glow/QuorClamp.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

static_assert(sizeof(simd_float4) == 16 && alignof(simd_float4) == 16);
static_assert(offsetof(QuorGlowOptions, padding) == 64);
static_assert(offsetof(QuorGlowOptions, animated) == 112);
static_assert(offsetof(QuorGlowOptions, fadeIn) == 120);
static_assert(offsetof(QuorGlowGeometry, radius) == 32);

TEST(GlowClamp, TakesLowerForNaNAndTheBoundsForInfinities) {
  EXPECT_EQ(QuorClamp(kNaN, 0.1, 4), 0.1);
  EXPECT_EQ(QuorClamp(kInf, 0.1, 4), 4);
  EXPECT_EQ(QuorClamp(-kInf, 0.1, 4), 0.1);
  EXPECT_EQ(QuorClamp(2.5, 0.1, 4), 2.5);
  EXPECT_EQ(QuorClamp(-3, 0.1, 4), 0.1);
}

TEST(GlowClamp, ColoursClampEachComponentAndKeepTheirOrder) {
  simd_float4 c = QuorColor(1.7, -0.2, kNaN, 0.3);
  EXPECT_EQ(c.x, 1.0f);
  EXPECT_EQ(c.y, 0.0f);
  EXPECT_EQ(c.z, 0.0f);
  EXPECT_EQ(c.w, 0.3f) << "the float nearest to 0.3";
}

struct OptionCase {
  const char *name;
  int field; // 0 padding, 1 scale, 2 radius, 3 intensity, 4 activity, 5 speed, 6 fadeIn, 7 fadeOut
  double given, expected;
};

double field(const QuorGlowOptions &o, int index) {
  const double values[] = {o.padding,  o.scale, o.radius, o.intensity,
                           o.activity, o.speed, o.fadeIn, o.fadeOut};
  return values[index];
}

class GlowOptionRanges : public ::testing::TestWithParam<OptionCase> {};

TEST_P(GlowOptionRanges, ClampEachNumberIntoItsRange) {
  const auto &c = GetParam();
  double numbers[8] = {20, 1, 12, 1, 0.5, 1, 0.3, 0.3};
  numbers[c.field] = c.given;
  const double colors[16] = {};
  auto options = QuorGlowOptionsMake(colors, numbers[0], numbers[1], numbers[2], numbers[3],
                                     numbers[4], numbers[5], true, numbers[6], numbers[7]);
  EXPECT_EQ(field(options, c.field), c.expected);
  EXPECT_TRUE(options.animated);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GlowOptionRanges,
    ::testing::Values(
        OptionCase{"PaddingNegative", 0, -5, 0}, OptionCase{"PaddingLarge", 0, 1000, 360},
        OptionCase{"ScaleZero", 1, 0, 0.1}, OptionCase{"ScaleNaN", 1, kNaN, 0.1},
        OptionCase{"ScaleLarge", 1, 9, 4}, OptionCase{"RadiusLarge", 2, 200, 80},
        OptionCase{"RadiusNegative", 2, -3, 0}, OptionCase{"IntensityNegative", 3, -1, 0},
        OptionCase{"IntensityInside", 3, 0.75, 0.75}, OptionCase{"ActivityNegative", 4, -1, 0},
        OptionCase{"ActivityInside", 4, 0.25, 0.25}, OptionCase{"SpeedInside", 5, 0.5, 0.5},
        OptionCase{"FadeOutLarge", 7, 30, 10}, OptionCase{"FadeOutInside", 7, 0.5, 0.5},
        OptionCase{"IntensityLarge", 3, 3, 1.5}, OptionCase{"ActivityLarge", 4, 2, 1},
        OptionCase{"SpeedNegative", 5, -1, 0}, OptionCase{"SpeedInfinite", 5, kInf, 4},
        OptionCase{"FadeInLarge", 6, 30, 10}, OptionCase{"FadeInNaN", 6, kNaN, 0},
        OptionCase{"FadeInNegative", 6, -1, 0}, OptionCase{"FadeOutMinusInfinity", 7, -kInf, 0},
        OptionCase{"RadiusInside", 2, 33.5, 33.5}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(GlowOptions, FillTheColoursInTheExportsOrder) {
  double colors[16];
  for (int i = 0; i < 16; ++i)
    colors[i] = i / 16.0;
  auto options = QuorGlowOptionsMake(colors, 0, 1, 0, 1, 0, 1, false, 0, 0);
  for (int i = 0; i < 4; ++i) {
    const simd_float4 &c = options.colors[i];
    const float channels[4] = {c.x, c.y, c.z, c.w};
    for (int k = 0; k < 4; ++k)
      EXPECT_EQ(channels[k], static_cast<float>((4 * i + k) / 16.0)) << "colour " << i << "." << k;
  }
  EXPECT_FALSE(options.animated);
}

} // namespace
