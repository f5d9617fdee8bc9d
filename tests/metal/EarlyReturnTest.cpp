#include "RenderFixture.h"

#include <algorithm>

using platform::testing::fragmentCounts;

using EarlyReturnSource = RenderFixture;

namespace {

// A triangle over the whole target, its fragments told their window
// position; the rest of each fragment function below is busy enough that
// its early return is worth a pass of its own.
const char *kPrelude = R"(
#include <metal_stdlib>
using namespace metal;

struct Varyings {
  float4 position [[position]];
  float2 uv;
};

vertex Varyings cover(uint id [[vertex_id]]) {
  float2 p = float2(id == 1 ? 3.0f : -1.0f, id == 2 ? 3.0f : -1.0f);
  Varyings out;
  out.position = float4(p.x, p.y, 0.0f, 1.0f);
  out.uv = p * 0.5f + 0.5f;
  return out;
}

// Much work for a constant: 1.
float one(float x) {
  float sum = 0.0f;
  for (int i = 0; i < 4; ++i) {
    sum = sum + sin(x + float(i)) * sin(x + float(i)) + cos(x + float(i)) * cos(x + float(i));
    sum = sum + 0.0f * pow(abs(x) + 1.0f, 0.5f) * exp(-abs(x)) * log2(abs(x) + 2.0f);
  }
  return floor(sum * 0.25f + 0.5f);
}
)";

constexpr int kWidth = 256, kHeight = 8;

// How a fragment function ends where its early test does not hold.
std::string rest(const std::string &name, const std::string &opening) {
  return "fragment float4 " + name + "(Varyings in [[stage_in]]) {\n" + opening +
         "  float b = one(in.uv.x) * one(in.uv.y) * one(in.position.y);\n"
         "  return float4(0.0f, 0.5f * b, b, 1.0f);\n}\n";
}

struct Case {
  const char *name;
  // The function's statements up to its rest.
  const char *opening;
  // Whether pixel x of a row comes out red.
  bool (*red)(int x);
  // Whether the early test's own pass leaves pixels to no other.
  bool settlesAlone;
};

class EarlyReturn : public RenderFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(EarlyReturn, GivesEachPixelWhatTheFunctionReturns) {
  const auto &c = GetParam();
  auto library = compile(std::string(kPrelude) + rest("shade", c.opening));
  ASSERT_TRUE(library);
  auto state = pipeline(*library, "cover", "shade");
  const auto before = fragmentCounts();
  auto pixels = render(state, {kWidth, kHeight}, 3);
  const auto after = fragmentCounts();
  EXPECT_EQ(after.rasterized - before.rasterized, std::uint64_t{kWidth * kHeight});
  int redPixels = 0;
  for (std::size_t y = 0; y < kHeight; ++y)
    for (std::size_t x = 0; x < kWidth; ++x) {
      const std::uint8_t *bgra = pixels.at(x, y);
      bool red = c.red(static_cast<int>(x));
      redPixels += red;
      const std::uint8_t expected[4] = {static_cast<std::uint8_t>(red ? 0 : 255),
                                        static_cast<std::uint8_t>(red ? 0 : 128),
                                        static_cast<std::uint8_t>(red ? 255 : 0), 255};
      ASSERT_EQ(std::vector<std::uint8_t>(bgra, bgra + 4),
                std::vector<std::uint8_t>(expected, expected + 4))
          << "pixel " << x << ", " << y;
    }
  const auto settled = after.settledEarly - before.settledEarly;
  if (c.settlesAlone) {
    EXPECT_GT(settled, 0u);
    EXPECT_LE(settled, static_cast<std::uint64_t>(redPixels));
  } else {
    EXPECT_EQ(settled, 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, EarlyReturn,
    ::testing::Values(
        // Most of each row leaves early, the rest runs for the others.
        Case{"LeftPart",
             "  if (in.position.x < 160.0f) { return float4(1.0f, 0.0f, 0.0f, 1.0f); }\n",
             [](int x) { return x < 160; }, true},
        Case{"Unbraced",
             "  float x = in.position.x;\n  if (x > 100.0f) return float4(1.0f, 0.0f, 0.0f, "
             "1.0f);\n",
             [](int x) { return x >= 100; }, true},
        // Narrow stripes inside one stretch of the rest keep their early result.
        Case{"Stripes",
             "  if (in.position.x < 100.0f || fract(in.position.x / 40.0f) < 0.25f) {\n"
             "    return float4(1.0f, 0.0f, 0.0f, 1.0f);\n  }\n",
             [](int x) { return x < 100 || (x % 40) < 10; }, true},
        // Every pixel takes the rest.
        Case{"NeverTrue", "  if (in.uv.x < -1.0f) { return float4(1.0f, 0.0f, 0.0f, 1.0f); }\n",
             [](int) { return false; }, false},
        Case{"AfterTheWork",
             "  float a = one(in.uv.x) * one(in.uv.y) * one(in.position.x) * one(in.uv.x + 1.0f);\n"
             "  if (in.position.x * a < 160.0f) { return float4(1.0f, 0.0f, 0.0f, 1.0f); }\n",
             [](int x) { return x < 160; }, false},
        Case{"WithElse",
             "  if (in.position.x < 160.0f) { return float4(1.0f, 0.0f, 0.0f, 1.0f); }\n"
             "  else { in.uv.x = in.uv.x + 0.0f; }\n",
             [](int x) { return x < 160; }, false},
        Case{"NotAReturn",
             "  float g = 0.0f;\n  if (in.position.x < 64.0f) { g = 1.0f; }\n"
             "  if (g > 0.5f) { return float4(1.0f, 0.0f, 0.0f, 1.0f); }\n",
             [](int x) { return x < 64; }, false},
        Case{"InsideALoop",
             "  for (int i = 0; i < 1; ++i) {\n"
             "    if (in.position.x < 64.0f) { return float4(1.0f, 0.0f, 0.0f, 1.0f); }\n  }\n",
             [](int x) { return x < 64; }, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(EarlyReturnSource, ReportsErrorsOnTheirOwnLines) {
  std::shared_ptr<NSError> error;
  const std::string source =
      std::string(kPrelude) + rest("shade", "  if (in.uv.x < 0.5f) { return float4(1.0f); }\n"
                                            "  float broken = undeclared;\n");
  EXPECT_FALSE(compile(source, &error));
  ASSERT_TRUE(error);
  // Three lines before the closing brace, which ends the last line.
  const int line = static_cast<int>(std::count(source.begin(), source.end(), '\n')) - 3;
  EXPECT_NE(error->localizedDescription().find("program_source:" + std::to_string(line)),
            std::string::npos)
      << error->localizedDescription();
}

} // namespace
