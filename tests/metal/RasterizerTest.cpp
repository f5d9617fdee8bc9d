#include "RenderFixture.h"

#include <sched.h>

#include <cmath>
#include <limits>
#include <thread>

using Rasterizer = RenderFixture;

namespace {

// Two triangles sharing a diagonal, covering the square |x|, |y| <= 0.375
// (pixel centres 2.5 and 5.5 on an 8 × 8 target lie exactly on its edges),
// each pixel adding 0.25 to every channel.
const char *kSquare = R"(
#include <metal_stdlib>
using namespace metal;

constant float2 corners[6] = {float2(-0.375f, -0.375f), float2(0.375f, -0.375f),
                              float2(0.375f, 0.375f), float2(-0.375f, -0.375f),
                              float2(0.375f, 0.375f), float2(-0.375f, 0.375f)};

vertex float4 square_vertex(uint id [[vertex_id]]) {
  return float4(corners[id].x, corners[id].y, 0.0f, 1.0f);
}

// Entirely in front of the near plane: clipped away.
vertex float4 behind_vertex(uint id [[vertex_id]]) {
  return float4(corners[id].x, corners[id].y, -0.5f, 1.0f);
}

fragment float4 quarter_fragment() { return float4(0.25f, 0.25f, 0.25f, 0.25f); }
)";

// A triangle over the whole target with uv from (0, 0) at the lower left to
// (1, 1) at the upper right, at w = 1 and at w = 2.
const char *kGradient = R"(
#include <metal_stdlib>
using namespace metal;

struct Varyings {
  float4 position [[position]];
  float2 uv;
};

Varyings corner(uint id, float w) {
  float2 p = float2(id == 1 ? 3.0f : -1.0f, id == 2 ? 3.0f : -1.0f);
  Varyings out;
  out.position = float4(p.x * w, p.y * w, 0.0f, w);
  out.uv = p * 0.5f + 0.5f;
  return out;
}

vertex Varyings flat_vertex(uint id [[vertex_id]]) { return corner(id, 1.0f); }
vertex Varyings deep_vertex(uint id [[vertex_id]]) { return corner(id, 2.0f); }

fragment float4 uv_fragment(Varyings in [[stage_in]], constant float4 &tint [[buffer(2)]]) {
  return float4(in.uv.x, in.uv.y, tint.z, tint.w);
}

// The window position of the pixel centre, divided by the target's size.
fragment float4 position_fragment(Varyings in [[stage_in]]) {
  return float4(in.position.x / 16.0f, in.position.y / 16.0f, 0.0f, 1.0f);
}
)";

int coveredPixels(const platform::testing::PresentedPixels &pixels, std::uint8_t value) {
  int count = 0;
  for (auto byte : pixels.bgra)
    count += byte == value;
  return count / 4;
}

} // namespace

TEST_F(Rasterizer, CoversEachPixelCentreOnceByTheTopLeftRule) {
  auto library = compile(kSquare);
  ASSERT_TRUE(library);
  auto additive = pipeline(*library, "square_vertex", "quarter_fragment", [](auto &a) {
    a.setBlendingEnabled(true);
    a.setDestinationRGBBlendFactor(MTLBlendFactorOne);
    a.setDestinationAlphaBlendFactor(MTLBlendFactorOne);
  });
  auto pixels = render(additive, {8, 8}, 6);
  ASSERT_EQ(pixels.width, 8u);
  // Centres on the left and top edges (x or y = 2.5, rows counted from the
  // top) are covered; those on the right and bottom edges are not; the
  // shared diagonal belongs to one triangle only.
  for (std::size_t y = 0; y < 8; ++y)
    for (std::size_t x = 0; x < 8; ++x) {
      std::size_t row = 7 - y;
      bool inside = x >= 2 && x <= 4 && row >= 2 && row <= 4;
      EXPECT_EQ(pixels.at(x, y)[0], inside ? 64 : 0) << x << ", " << row;
    }
  EXPECT_EQ(coveredPixels(pixels, 64), 9);
}

TEST_F(Rasterizer, ClipsWhatLiesBeforeTheNearPlane) {
  auto library = compile(kSquare);
  ASSERT_TRUE(library);
  auto pixels = render(pipeline(*library, "behind_vertex", "quarter_fragment"), {8, 8}, 6);
  EXPECT_EQ(coveredPixels(pixels, 0), 64);
}

class Interpolation : public RenderFixture, public ::testing::WithParamInterface<const char *> {};

TEST_P(Interpolation, GivesEachPixelCentreItsOwnValue) {
  auto library = compile(kGradient);
  ASSERT_TRUE(library);
  const float tint[4] = {0, 0, 0.5f, 1};
  auto pixels = render(pipeline(*library, GetParam(), "uv_fragment"), {16, 16}, 3, {},
                       [&](auto &encoder) { encoder.setFragmentBytes(tint, sizeof tint, 2); });
  for (std::size_t y = 0; y < 16; ++y)
    for (std::size_t x = 0; x < 16; ++x) {
      const auto *bgra = pixels.at(x, y);
      EXPECT_NEAR(bgra[2], (x + 0.5) / 16 * 255, 0.51) << x << ", " << y;
      EXPECT_NEAR(bgra[1], (y + 0.5) / 16 * 255, 0.51) << x << ", " << y;
      EXPECT_EQ(bgra[0], 128);
      EXPECT_EQ(bgra[3], 255);
    }
}

INSTANTIATE_TEST_SUITE_P(AtEitherW, Interpolation, ::testing::Values("flat_vertex", "deep_vertex"));

class Scissor : public RenderFixture, public ::testing::WithParamInterface<MTLScissorRect> {};

// Inside the rectangle each pixel is what the draw gives without a scissor,
// to the bit; outside it the target keeps its clear colour.
TEST_P(Scissor, ShadesOnlyItsRectangleAndEachPixelAsWithout) {
  auto library = compile(kGradient);
  ASSERT_TRUE(library);
  auto state = pipeline(*library, "deep_vertex", "uv_fragment");
  const float tint[4] = {0, 0, 0.5f, 1};
  auto tinted = [&](auto &encoder) { encoder.setFragmentBytes(tint, sizeof tint, 2); };
  auto whole = render(state, {16, 16}, 3, {}, tinted);
  const MTLScissorRect r = GetParam();
  const auto before = platform::testing::fragmentCounts();
  auto cut = render(state, {16, 16}, 3, {}, [&](auto &encoder) {
    tinted(encoder);
    encoder.setScissorRect(r);
  });
  EXPECT_EQ(platform::testing::fragmentCounts().rasterized - before.rasterized, r.width * r.height);
  for (std::size_t row = 0; row < 16; ++row)
    for (std::size_t x = 0; x < 16; ++x) {
      // Scissor rows count from the top, at() from the bottom.
      const std::size_t y = 15 - row;
      bool inside = x >= r.x && x < r.x + r.width && row >= r.y && row < r.y + r.height;
      const auto *expected = whole.at(x, y);
      const std::uint8_t clear[4] = {0, 0, 0, 0};
      EXPECT_EQ(
          std::vector<std::uint8_t>(cut.at(x, y), cut.at(x, y) + 4),
          std::vector<std::uint8_t>(inside ? expected : clear, (inside ? expected : clear) + 4))
          << x << ", row " << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Rectangles, Scissor,
                         ::testing::Values(MTLScissorRect{0, 0, 16, 16}, MTLScissorRect{3, 5, 7, 4},
                                           MTLScissorRect{0, 15, 16, 1},
                                           MTLScissorRect{15, 0, 1, 16},
                                           MTLScissorRect{4, 4, 0, 3}));

TEST_F(Rasterizer, AScissorReachingPastTheTargetAborts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto library = compile(kGradient);
  ASSERT_TRUE(library);
  auto state = pipeline(*library, "flat_vertex", "position_fragment");
  for (MTLScissorRect r : {MTLScissorRect{10, 0, 7, 4}, MTLScissorRect{0, 16, 1, 1}})
    EXPECT_DEATH(render(state, {16, 16}, 3, {}, [&](auto &encoder) { encoder.setScissorRect(r); }),
                 "setScissorRect: the rectangle reaches outside the render target");
}

TEST_F(Rasterizer, GivesTheFragmentItsWindowPosition) {
  auto library = compile(kGradient);
  ASSERT_TRUE(library);
  auto pixels = render(pipeline(*library, "flat_vertex", "position_fragment"), {16, 16}, 3);
  // Window rows grow downwards: the top row's centre is at y = 0.5.
  EXPECT_EQ(pixels.at(3, 15)[2], std::lround(3.5 / 16 * 255));
  EXPECT_EQ(pixels.at(3, 15)[1], std::lround(0.5 / 16 * 255));
}

struct BlendCase {
  const char *name;
  bool enabled;
  MTLBlendFactor source, destination;
  std::uint8_t blue, red, alpha;
};

class Blending : public RenderFixture, public ::testing::WithParamInterface<BlendCase> {};

TEST_P(Blending, CombinesSourceAndDestination) {
  // (1, 0, 0, 0.25) onto opaque blue.
  const char *source = R"(
#include <metal_stdlib>
using namespace metal;
vertex float4 cover(uint id [[vertex_id]]) {
  return float4(id == 1 ? 3.0f : -1.0f, id == 2 ? 3.0f : -1.0f, 0.0f, 1.0f);
}
fragment float4 red_quarter() { return float4(1.0f, 0.0f, 0.0f, 0.25f); }
)";
  auto library = compile(source);
  ASSERT_TRUE(library);
  const auto &c = GetParam();
  auto state = pipeline(*library, "cover", "red_quarter", [&](auto &a) {
    a.setBlendingEnabled(c.enabled);
    a.setSourceRGBBlendFactor(c.source);
    a.setDestinationRGBBlendFactor(c.destination);
    a.setSourceAlphaBlendFactor(c.source);
    a.setDestinationAlphaBlendFactor(c.destination);
  });
  auto pixels = render(state, {4, 4}, 3, MTLClearColorMake(0, 0, 1, 1));
  const auto *bgra = pixels.at(1, 1);
  EXPECT_EQ(bgra[0], c.blue);
  EXPECT_EQ(bgra[1], 0);
  EXPECT_EQ(bgra[2], c.red);
  EXPECT_EQ(bgra[3], c.alpha);
}

INSTANTIATE_TEST_SUITE_P(
    Factors, Blending,
    ::testing::Values(
        BlendCase{"Disabled", false, MTLBlendFactorOne, MTLBlendFactorOne, 0, 255, 64},
        BlendCase{"SourceOver", true, MTLBlendFactorSourceAlpha, MTLBlendFactorOneMinusSourceAlpha,
                  191, 64, 207},
        BlendCase{"PremultipliedOver", true, MTLBlendFactorOne, MTLBlendFactorOneMinusSourceAlpha,
                  191, 255, 255},
        BlendCase{"Additive", true, MTLBlendFactorOne, MTLBlendFactorOne, 255, 255, 255}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Rasterizer, GivesTheSamePixelsOnOneThreadAsOnAll) {
  auto library = compile(kGradient);
  ASSERT_TRUE(library);
  auto state = pipeline(*library, "deep_vertex", "position_fragment");
  platform::testing::setRasterizerThreadCount(1);
  EXPECT_EQ(platform::testing::rasterizerThreadCount(), 1u);
  auto one = render(state, {16, 16}, 3);
  platform::testing::setRasterizerThreadCount(0);
  auto all = render(state, {16, 16}, 3);
  EXPECT_EQ(one.bgra, all.bgra);
}

namespace {

// Each pixel's colour from a table, one row of kTableWidth after another.
constexpr int kTableWidth = 37, kTableHeight = 5;
const char *kTable = R"(
#include <metal_stdlib>
using namespace metal;

struct Varyings {
  float4 position [[position]];
};

vertex Varyings cover(uint id [[vertex_id]]) {
  Varyings out;
  out.position = float4(id == 1 ? 3.0f : -1.0f, id == 2 ? 3.0f : -1.0f, 0.0f, 1.0f);
  return out;
}

fragment float4 from_table(Varyings in [[stage_in]], constant float4 *table [[buffer(0)]]) {
  return table[int(in.position.y) * 37 + int(in.position.x)];
}
)";

using Table = std::vector<float>;

// Values of every kind a blend meets: in range, beyond it on both sides,
// NaN, and transparent black in runs, alone and beside colour.
Table sourceColours() {
  Table table(kTableWidth * kTableHeight * 4);
  std::uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  const float special[] = {-0.25f, 1.5f, std::numeric_limits<float>::quiet_NaN(), 0.0f, 1.0f};
  for (size_t i = 0; i < table.size(); ++i)
    table[i] = i % 11 == 0 ? special[i / 11 % 5] : next();
  for (size_t pixel = 0; pixel < table.size() / 4; ++pixel)
    if (pixel % 9 < 5 && pixel % 13 != 2)
      std::fill_n(table.begin() + 4 * pixel, 4, 0.0f);
  return table;
}

} // namespace

TEST_F(Rasterizer, BlendsPremultipliedColourOverTheTargetAsTheGeneralBlendDoes) {
  auto library = compile(kTable);
  ASSERT_TRUE(library);
  auto replace = pipeline(*library, "cover", "from_table");
  auto over = [&](MTLBlendFactor sourceAlpha) {
    return pipeline(*library, "cover", "from_table", [&](auto &a) {
      a.setBlendingEnabled(true);
      a.setSourceRGBBlendFactor(MTLBlendFactorOne);
      a.setSourceAlphaBlendFactor(sourceAlpha);
      a.setDestinationRGBBlendFactor(MTLBlendFactorOneMinusSourceAlpha);
      a.setDestinationAlphaBlendFactor(MTLBlendFactorOneMinusSourceAlpha);
    });
  };
  // Colour, and runs of transparent black as a cleared target holds.
  Table destination(kTableWidth * kTableHeight * 4);
  for (size_t i = 0; i < destination.size(); ++i)
    destination[i] = i / 4 % 17 < 8 ? 0.0f : static_cast<float>((i * 37) % 256) / 255.0f;
  Table source = sourceColours();
  // One pass draws the destination, a second blends the source over it.
  auto draw = [&](const std::shared_ptr<MTLRenderPipelineState> &blend) {
    auto device = platform::MTLCreateSystemDefaultDevice();
    auto layer = CAMetalLayer::layer();
    layer->setDevice(device);
    layer->setDrawableSize({kTableWidth, kTableHeight});
    auto drawable = layer->nextDrawable();
    auto buffer = device->newCommandQueue()->commandBuffer();
    for (auto [state, table] : {std::pair{replace, &destination}, std::pair{blend, &source}}) {
      auto pass = MTLRenderPassDescriptor::renderPassDescriptor();
      pass->colorAttachments()[0]->setTexture(drawable->texture());
      pass->colorAttachments()[0]->setLoadAction(state == replace ? MTLLoadActionClear
                                                                  : MTLLoadActionLoad);
      auto encoder = buffer->renderCommandEncoderWithDescriptor(pass);
      encoder->setRenderPipelineState(state);
      encoder->setFragmentBytes(table->data(), table->size() * sizeof(float), 0);
      encoder->drawPrimitives(MTLPrimitiveTypeTriangle, 0, 3);
      encoder->endEncoding();
    }
    buffer->presentDrawable(drawable);
    buffer->commit();
    buffer->waitUntilCompleted();
    return platform::testing::lastPresentedPixels(*layer);
  };
  // For alpha, SourceAlphaSaturated is 1 as One is: the same blend, by the
  // general path.
  auto fast = draw(over(MTLBlendFactorOne));
  auto general = draw(over(MTLBlendFactorSourceAlphaSaturated));
  ASSERT_EQ(fast.bgra.size(), general.bgra.size());
  for (size_t i = 0; i < fast.bgra.size(); ++i)
    ASSERT_EQ(fast.bgra[i], general.bgra[i]) << "pixel " << i / 4 << " channel " << i % 4;
  // A transparent source leaves the destination as it was.
  const auto *kept = fast.at(10, kTableHeight - 1);
  EXPECT_EQ(kept[0], 18);
  EXPECT_EQ(kept[1], 237);
  EXPECT_EQ(kept[2], 200);
}

TEST_F(Rasterizer, UsesOneThreadForEachCpuTheCallerMayRunOn) {
  cpu_set_t allowed;
  ASSERT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &allowed))
      cpus.push_back(cpu);
  for (size_t narrowTo : {size_t{1}, std::min<size_t>(2, cpus.size())}) {
    unsigned threads = 0;
    std::thread narrowed([&] {
      cpu_set_t few;
      CPU_ZERO(&few);
      for (size_t i = 0; i < narrowTo; ++i)
        CPU_SET(cpus[i], &few);
      ASSERT_EQ(sched_setaffinity(0, sizeof few, &few), 0);
      platform::testing::setRasterizerThreadCount(0);
      threads = platform::testing::rasterizerThreadCount();
    });
    narrowed.join();
    EXPECT_EQ(threads, narrowTo);
  }
  platform::testing::setRasterizerThreadCount(0);
  EXPECT_EQ(platform::testing::rasterizerThreadCount(), cpus.size());
}
