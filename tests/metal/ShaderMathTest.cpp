// The shading-language math is our own code: each function against the C
// library in double precision, over the ranges shaders use.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

#include "metal/include/metal_math"

namespace {

// Distance in units in the last place between two floats.
std::int64_t ulps(float a, float b) {
  std::int32_t ia, ib;
  std::memcpy(&ia, &a, 4);
  std::memcpy(&ib, &b, 4);
  if (ia < 0)
    ia = std::numeric_limits<std::int32_t>::min() - ia;
  if (ib < 0)
    ib = std::numeric_limits<std::int32_t>::min() - ib;
  return std::llabs(static_cast<std::int64_t>(ia) - ib);
}

struct MathCase {
  const char *name;
  float (*ours)(float);
  double (*reference)(double);
  float lower, upper;
  std::int64_t maxUlps;
  // Below this size, the error may reach a 100 000th of it instead (sin and
  // cos near their roots, log2 near 1).
  double absolute;
};

class ShaderMath : public ::testing::TestWithParam<MathCase> {};

TEST_P(ShaderMath, StaysCloseToTheExactResult) {
  const auto &c = GetParam();
  const int steps = 200000;
  for (int i = 0; i <= steps; ++i) {
    float x = c.lower + (c.upper - c.lower) * static_cast<float>(i) / steps;
    float ours = c.ours(x);
    float exact = static_cast<float>(c.reference(x));
    if (std::fabs(exact) < c.absolute)
      ASSERT_NEAR(ours, exact, c.absolute * 1e-5) << c.name << "(" << x << ")";
    else
      ASSERT_LE(ulps(ours, exact), c.maxUlps)
          << c.name << "(" << x << ") = " << ours << ", not " << exact;
  }
}

double exp2d(double x) { return std::exp2(x); }
double pow34(double x) { return std::pow(x, 3.4); }
float ourPow34(float x) { return metal::pow(x, 3.4f); }

INSTANTIATE_TEST_SUITE_P(
    Functions, ShaderMath,
    ::testing::Values(MathCase{"exp", metal::exp, std::exp, -87.0f, 88.0f, 2, 0},
                      MathCase{"exp2", metal::exp2, exp2d, -125.0f, 127.0f, 2, 0},
                      MathCase{"log2", metal::log2, std::log2, 1e-30f, 1e30f, 3, 1e-6},
                      MathCase{"pow", ourPow34, pow34, 0.0f, 60.0f, 16, 0},
                      MathCase{"sin", metal::sin, std::sin, -4000.0f, 4000.0f, 3, 1e-4},
                      MathCase{"cos", metal::cos, std::cos, -4000.0f, 4000.0f, 3, 1e-4}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ShaderMathEdges, SpecialValues) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(metal::exp(-200.0f), 0.0f);
  EXPECT_EQ(metal::exp(100.0f), inf);
  EXPECT_TRUE(std::isnan(metal::exp(nan)));
  EXPECT_EQ(metal::exp(0.0f), 1.0f);
  EXPECT_EQ(metal::log2(0.0f), -inf);
  EXPECT_EQ(metal::log2(inf), inf);
  EXPECT_TRUE(std::isnan(metal::log2(-1.0f)));
  EXPECT_NEAR(metal::log2(1e-40f), std::log2(1e-40), 1e-4) << "subnormal";
  EXPECT_EQ(metal::pow(0.0f, 3.4f), 0.0f);
  EXPECT_EQ(metal::pow(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(metal::pow(1.0f, 3.4f), 1.0f);
  EXPECT_EQ(metal::pow(0.0f, -1.0f), inf);
  EXPECT_EQ(metal::sin(0.0f), 0.0f);
  EXPECT_EQ(metal::cos(0.0f), 1.0f);
}

TEST(ShaderMathEdges, FractStaysBelowOne) {
  EXPECT_EQ(metal::fract(2.75f), 0.75f);
  EXPECT_EQ(metal::fract(-0.25f), 0.75f);
  EXPECT_LT(metal::fract(-1e-10f), 1.0f) << "x - floor(x) rounds to 1 here";
  EXPECT_EQ(metal::fract(-1e-10f), 0x1.fffffep-1f);
}

TEST(ShaderMathEdges, MinAndMaxPreferTheNumberToNaN) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(metal::max(nan, 2.0f), 2.0f);
  EXPECT_EQ(metal::max(2.0f, nan), 2.0f);
  EXPECT_EQ(metal::min(nan, 2.0f), 2.0f);
  EXPECT_EQ(metal::min(-1.0f, 2.0f), -1.0f);
  EXPECT_EQ(metal::clamp(5.0f, 0.0f, 1.0f), 1.0f);
  EXPECT_EQ(metal::smoothstep(0.0f, 60.0f, 30.0f), 0.5f);
  EXPECT_EQ(metal::smoothstep(0.0f, 60.0f, -1.0f), 0.0f);
}

TEST(ShaderMathEdges, VectorsWorkPerComponent) {
  metal::float2 v = metal::float2(3.0f, -4.0f);
  EXPECT_EQ(metal::length(v), 5.0f);
  auto a = metal::abs(v) - 1.0f;
  EXPECT_EQ(a.x, 2.0f);
  EXPECT_EQ(a.y, 3.0f);
  metal::float4 c = metal::float4(1.0f, 2.0f, 3.0f, 4.0f) * 0.5f;
  c += metal::float4(1.0f);
  EXPECT_EQ(c.w, 3.0f);
  static_assert(sizeof(metal::float3) == 16 && alignof(metal::float4) == 16);
}

} // namespace
