#include "GlowRendererMessages.h"
#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "StackBlock.h"
#include "foundation/NSThread.h"
#include "glow/QuorClamp.h"
#include "metal/MTLDevice.h"
#include "testing/MetalTesting.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <utility>
#include <vector>

using platform::testing::committedCommandBuffers;
using platform::testing::lastPresentedPixels;
using platform::testing::RecordedCommand;
using platform::testing::waitForGPUIdle;
using Kind = RecordedCommand::Kind;

namespace {

QuorGlowOptions options(double intensity = 1, double activity = 0.4) {
  const double colors[16] = {1, 0.2, 0.1, 1, 0.1, 1, 0.2, 1, 0.2, 0.1, 1, 1, 1, 1, 0.1, 1};
  return QuorGlowOptionsMake(colors, 30, 1, 12, intensity, activity, 1, true, 0, 0);
}

// A 160 × 120 point overlay whose outline lies 30 points in from each side.
QuorGlowGeometry geometry(double radius = 12) {
  return {CGRectMake(30, 30, 100, 60), radius, 1, {}};
}

class GlowRenderer : public PlatformTest {
protected:
  std::shared_ptr<CAMetalLayer> layer(double scale = 1, CGSize points = {160, 120}) {
    auto l = CAMetalLayer::layer();
    l->setDevice(platform::MTLCreateSystemDefaultDevice());
    l->setContentsScale(scale);
    l->setDrawableSize({points.width * scale, points.height * scale});
    return l;
  }
  platform::testing::PresentedPixels draw(QuorGlowOptions o, QuorGlowGeometry g = geometry(),
                                          double time = 2.5) {
    auto l = layer();
    renderer->renderLayer(l, g, o, time);
    waitForGPUIdle();
    return lastPresentedPixels(*l);
  }
  const FrameglassApi &library = frameglass();
  std::unique_ptr<GlowRendererMessages> renderer = std::make_unique<GlowRendererMessages>();
};

bool transparent(const std::uint8_t *bgra) { return !bgra[0] && !bgra[1] && !bgra[2] && !bgra[3]; }

} // namespace

TEST_F(GlowRenderer, IsRegisteredAndReturnsTheShaderOfGlowMetal) {
  Class cls = NSClassFromString("QuorGlowRenderer");
  ASSERT_TRUE(cls);
  EXPECT_EQ(NSStringFromClass(class_getSuperclass(cls)), "NSObject");
  platform::AutoreleaseScope pool;
  auto text =
      platform::stringFromObject(platform::sendMessage<id>(reinterpret_cast<id>(cls), "shader"));
  EXPECT_NE(text.find("quor_glow_vertex"), std::string::npos);
  EXPECT_NE(text.find("quor_glow_fragment"), std::string::npos);
  EXPECT_TRUE(renderer->device());
}

TEST_F(GlowRenderer, SendsTheUniformsInPixelsAndTheColoursAsTheyAre) {
  auto l = layer(2);
  auto o = options(0.7, 0.3);
  renderer->renderLayer(l, {CGRectMake(10, 10, 100, 60), 12, 1.5, {}}, o, 3.25);
  waitForGPUIdle();
  auto buffers = committedCommandBuffers();
  ASSERT_EQ(buffers.size(), 1u);
  const auto &commands = buffers[0];
  std::vector<Kind> kinds;
  for (auto &c : commands)
    kinds.push_back(c.kind);
  // A first pass fills the frame's lattice buffer from the uniforms; the
  // draw reads it.
  EXPECT_EQ(kinds, (std::vector<Kind>{
                       Kind::beginComputePass, Kind::setComputePipelineState, Kind::setBuffer,
                       Kind::setBytes, Kind::dispatchThreads, Kind::endEncoding,
                       Kind::beginRenderPass, Kind::setRenderPipelineState, Kind::setFragmentBytes,
                       Kind::setFragmentBytes, Kind::setFragmentBuffer, Kind::drawPrimitives,
                       Kind::endEncoding, Kind::presentDrawable, Kind::commit}));
  EXPECT_EQ(commands[2].index, 0u);
  // The lattice is the GPU's alone.
  ASSERT_TRUE(commands[2].buffer);
  EXPECT_EQ(commands[2].buffer->storageMode(), MTLStorageModePrivate);
  EXPECT_EQ(commands[10].buffer, commands[2].buffer);
  EXPECT_EQ(commands[3].index, 1u);
  EXPECT_GT(commands[4].threads.width, 0u);
  EXPECT_EQ(commands[6].loadAction, MTLLoadActionClear);
  EXPECT_EQ(commands[6].storeAction, MTLStoreActionStore);
  EXPECT_EQ(commands[6].clearColor, MTLClearColorMake(0, 0, 0, 0));

  ASSERT_EQ(commands[8].index, 0u);
  ASSERT_EQ(commands[8].bytes.size(), 96u);
  EXPECT_EQ(commands[3].bytes, commands[8].bytes) << "both passes read the same uniforms";
  float u[24];
  std::memcpy(u, commands[8].bytes.data(), 96);
  // A short animation's time is each motion's time.
  const float expected[23] = {320,   240,   20,    20,    200,   120,   24,    3,
                              0.7f,  0.3f,  3.25f, 3.25f, 3.25f, 3.25f, 3.25f, 3.25f,
                              3.25f, 3.25f, 3.25f, 3.25f, 3.25f, 3.25f, 3.25f};
  for (int i = 0; i < 23; ++i)
    EXPECT_EQ(u[i], expected[i]) << "float " << i;

  EXPECT_EQ(commands[9].index, 1u);
  ASSERT_EQ(commands[9].bytes.size(), 64u);
  EXPECT_EQ(std::memcmp(commands[9].bytes.data(), o.colors, 64), 0);
  EXPECT_EQ(commands[10].index, 2u);
  EXPECT_EQ(commands[11].primitiveType, MTLPrimitiveTypeTriangle);
  EXPECT_EQ(commands[11].vertexStart, 0u);
  EXPECT_EQ(commands[11].vertexCount, 3u);
  EXPECT_EQ(lastPresentedPixels(*l).presentCount, 1);
}

// Each length in pixels is the product of two doubles rounded once to float:
// at a scale of 1.5, none of these lands where a product of floats would.
TEST_F(GlowRenderer, FormsEachPixelLengthInDoubleAndRoundsItOnce) {
  const double s = 1.5;
  auto l = layer(s);
  QuorGlowGeometry g{CGRectMake(10.1, 10.3, 100.7, 70.7), 33.3, 1.3, {}};
  renderer->renderLayer(l, g, options(), 1);
  waitForGPUIdle();
  auto buffers = committedCommandBuffers();
  ASSERT_EQ(buffers.size(), 1u);
  ASSERT_EQ(buffers[0].at(8).bytes.size(), 96u);
  float u[24];
  std::memcpy(u, buffers[0][8].bytes.data(), 96);
  const double points[6] = {10.1, 10.3, 100.7, 70.7, 33.3, 1.3};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(u[2 + i], static_cast<float>(points[i] * s)) << "float " << 2 + i;
    ASSERT_NE(static_cast<float>(points[i] * s),
              static_cast<float>(points[i]) * static_cast<float>(s));
  }
}

TEST_F(GlowRenderer, RunsItsCompletionOnTheMainQueueOnceTheFrameIsOnScreen) {
  auto l = layer();
  int calls = 0, presentedBy = 0;
  bool onMainThread = false;
  auto completion = makeBlock<void()>([&] {
    ++calls;
    onMainThread = NSThread::isMainThread();
    presentedBy = lastPresentedPixels(*l).presentCount;
  });
  platform::testing::setGPUPaused(true);
  EXPECT_TRUE(renderer->renderLayer(l, geometry(), options(), 1, completion.get()))
      << "committed without waiting for the GPU";
  platform::testing::runUntilIdle();
  EXPECT_EQ(calls, 0);
  platform::testing::setGPUPaused(false);
  platform::testing::runUntilIdle();
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(onMainThread);
  EXPECT_EQ(presentedBy, 1);
}

enum class Skip { nilLayer, oneWide, oneHigh, layerWithoutDevice, noMetal };

class GlowRendererSkips : public GlowRenderer, public ::testing::WithParamInterface<Skip> {};

TEST_P(GlowRendererSkips, PresentsNothing) {
  auto l = layer();
  switch (GetParam()) {
  case Skip::nilLayer:
    l = nullptr;
    break;
  case Skip::oneWide:
    l->setDrawableSize({1, 50});
    break;
  case Skip::oneHigh:
    l->setDrawableSize({50, 1});
    break;
  case Skip::layerWithoutDevice:
    l->setDevice(nullptr);
    break;
  case Skip::noMetal:
    platform::testing::setMetalDeviceAvailable(false);
    renderer = std::make_unique<GlowRendererMessages>();
    EXPECT_FALSE(renderer->device());
    break;
  }
  EXPECT_FALSE(renderer->renderLayer(l, geometry(), options(), 1));
  EXPECT_TRUE(committedCommandBuffers().empty());
  if (l) {
    EXPECT_EQ(lastPresentedPixels(*l).presentCount, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(EarlyReturns, GlowRendererSkips,
                         ::testing::Values(Skip::nilLayer, Skip::oneWide, Skip::oneHigh,
                                           Skip::layerWithoutDevice, Skip::noMetal));

// What the parent covers, in the overlay's points, and the strips of the
// drawable (at scale 2) drawn around it: none for the whole frame.
struct Cover {
  const char *name;
  CGRect covered;
  int strips;
};

class GlowRendererCover : public GlowRenderer, public ::testing::WithParamInterface<Cover> {};

// Pixels wholly under the cover stay clear; every other one is what the
// whole frame gives it, to the bit.
TEST_P(GlowRendererCover, DrawsAllButWhatIsWhollyCovered) {
  const Cover &c = GetParam();
  const double s = 2;
  auto whole = layer(s), cut = layer(s);
  QuorGlowGeometry g = geometry();
  g.scale = 3;
  renderer->renderLayer(whole, g, options(), 2.5);
  waitForGPUIdle();
  g.covered = c.covered;
  renderer->renderLayer(cut, g, options(), 2.5);
  waitForGPUIdle();
  int scissors = 0;
  const auto buffers = committedCommandBuffers();
  for (auto &command : buffers.back())
    scissors += command.kind == Kind::setScissorRect;
  EXPECT_EQ(scissors, c.strips);
  auto a = lastPresentedPixels(*whole), b = lastPresentedPixels(*cut);
  ASSERT_EQ(a.bgra.size(), b.bgra.size());
  std::size_t lit = 0, wrong = 0;
  for (std::size_t y = 0; y < a.height; ++y)
    for (std::size_t x = 0; x < a.width; ++x) {
      const CGRect &r = c.covered;
      bool under = c.strips > 0 && x >= r.origin.x * s &&
                   x + 1 <= (r.origin.x + r.size.width) * s && y >= r.origin.y * s &&
                   y + 1 <= (r.origin.y + r.size.height) * s;
      const std::uint8_t *expected = a.at(x, y), *drawn = b.at(x, y);
      lit += under && !transparent(expected);
      wrong += under ? !transparent(drawn) : std::memcmp(expected, drawn, 4) != 0;
    }
  EXPECT_EQ(wrong, 0u);
  if (c.strips > 0) {
    EXPECT_GT(lit, 0u) << "the cover hides lit pixels";
  }
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Covers, GlowRendererCover,
    ::testing::Values(Cover{"Middle", CGRectMake(40, 35, 80, 50), 4},
                      Cover{"HalfPointsIn", CGRectMake(10.25, 10.75, 130.5, 90.25), 4},
                      Cover{"HalfAPointFromEachEdge", CGRectMake(0.5, 0.5, 159, 119), 4},
                      Cover{"UpToTheTopEdge", CGRectMake(20, 20, 120, 100), 3},
                      Cover{"UpToTheBottomEdge", CGRectMake(20, 0, 120, 100), 3},
                      Cover{"UpToTheLeftEdge", CGRectMake(0, 20, 120, 80), 3},
                      Cover{"UpToTheRightEdge", CGRectMake(40, 20, 120, 80), 3},
                      Cover{"PastTheDrawable", CGRectMake(-5, 20, 100, 50), 0},
                      Cover{"Empty", CGRectMake(50, 50, 0, 0), 0},
                      Cover{"NotANumber", CGRectMake(kNaN, 20, 100, 50), 0}),
    [](const auto &info) { return std::string(info.param.name); });

// A subclass of the renderer whose class supplies source that does not
// compile: the renderer asks its instance's class for the shader.
id brokenShader(id, SEL) { return platform::objectFromString("fragment float4 f( {"); }

TEST_F(GlowRenderer, IsInertWhenTheShaderDoesNotCompile) {
  Class broken = objc_lookUpClass("BrokenGlowRenderer");
  if (!broken) {
    broken = objc_allocateClassPair(objc_lookUpClass("QuorGlowRenderer"), "BrokenGlowRenderer", 0);
    class_addMethod(object_getClass(reinterpret_cast<id>(broken)), sel_registerName("shader"),
                    reinterpret_cast<IMP>(&brokenShader), "@@:");
    objc_registerClassPair(broken);
  }
  ::testing::internal::CaptureStderr();
  GlowRendererMessages renderer("BrokenGlowRenderer");
  EXPECT_TRUE(renderer.device()) << "the device is kept";
  auto l = layer();
  EXPECT_FALSE(renderer.renderLayer(l, geometry(), options(), 1));
  GlowRendererMessages another("BrokenGlowRenderer");
  EXPECT_FALSE(another.renderLayer(l, geometry(), options(), 1));
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(committedCommandBuffers().empty());
  auto errors = platform::testing::libraryBuildErrors();
  ASSERT_EQ(errors.size(), 1u) << "one build for both";
  EXPECT_NE(said.find(errors[0]), std::string::npos) << "with the compiler's message: " << said;
  EXPECT_EQ(said.find("frameglass"), said.rfind("frameglass")) << "said once: " << said;
}

// The shipped shader with its entry points renamed: it compiles, yet a frame
// cannot be drawn from it, and the renderer says why.
struct ShaderEdit {
  const char *name;
  std::vector<std::pair<std::string, std::string>> renames;
  const char *problem;
};

const ShaderEdit kShaderEdits[] = {
    {"WithoutItsFirstPass",
     {{"kernel void quor_glow_lattice", "void quor_glow_unused"}},
     "the shader lacks quor_glow_lattice"},
    {"WithoutItsFragmentFunction",
     {{"float4 quor_glow_fragment(", "float4 quor_glow_unused("}},
     "the shader lacks quor_glow_vertex or quor_glow_fragment"},
    // Found by name, of the wrong kinds: the pipelines are refused.
    {"WithItsFirstPassAVertexFunction",
     {{"kernel void quor_glow_lattice", "void quor_glow_unused"},
      {"VertexOut quor_glow_vertex(", "VertexOut quor_glow_lattice("}},
     "the function is not a kernel function"},
    {"WithItsStagesSwapped",
     {{"VertexOut quor_glow_vertex(", "VertexOut quor_glow_swapped("},
      {"float4 quor_glow_fragment(", "float4 quor_glow_vertex("},
      {"VertexOut quor_glow_swapped(", "VertexOut quor_glow_fragment("}},
     "the vertex function is missing"},
};

const ShaderEdit *currentEdit = nullptr;

id editedShader(id cls, SEL) {
  id superclass = reinterpret_cast<id>(class_getSuperclass(reinterpret_cast<Class>(cls)));
  std::string text = platform::stringFromObject(platform::sendMessage<id>(superclass, "shader"));
  for (auto &[from, to] : currentEdit->renames) {
    auto at = text.find(from);
    if (at == std::string::npos)
      std::abort();
    text.replace(at, from.size(), to);
  }
  return platform::objectFromString(text);
}

class GlowRendererShaderEdit : public GlowRenderer,
                               public ::testing::WithParamInterface<ShaderEdit> {};

TEST_P(GlowRendererShaderEdit, IsInertAndSaysWhy) {
  currentEdit = &GetParam();
  std::string name = std::string("GlowRenderer") + GetParam().name;
  Class cls = objc_lookUpClass(name.c_str());
  if (!cls) {
    cls = objc_allocateClassPair(objc_lookUpClass("QuorGlowRenderer"), name.c_str(), 0);
    class_addMethod(object_getClass(reinterpret_cast<id>(cls)), sel_registerName("shader"),
                    reinterpret_cast<IMP>(&editedShader), "@@:");
    objc_registerClassPair(cls);
  }
  ::testing::internal::CaptureStderr();
  GlowRendererMessages renderer(name.c_str());
  auto l = layer();
  EXPECT_FALSE(renderer.renderLayer(l, geometry(), options(), 1));
  platform::testing::runUntilIdle();
  EXPECT_FALSE(renderer.renderLayer(l, geometry(), options(), 1));
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(committedCommandBuffers().empty());
  EXPECT_NE(said.find(std::string("no glow is drawn: ") + GetParam().problem + "\n"),
            std::string::npos)
      << said;
}

INSTANTIATE_TEST_SUITE_P(Shaders, GlowRendererShaderEdit, ::testing::ValuesIn(kShaderEdits),
                         [](const auto &info) { return std::string(info.param.name); });

// A build for a device that was replaced while it ran is dropped: what
// waits for the replacing device's build draws, as a glow view's next frame
// does, with that device's own pipeline only.
TEST_F(GlowRenderer, DropsWhatWasBuiltForADeviceReplacedMeanwhile) {
  platform::testing::setMetalDevices({{"first", false}});
  GlowRendererMessages first;
  auto started = makeBlock<void()>([] {});
  ASSERT_TRUE(platform::sendMessage<bool>(first.object(), "whenPipelineBuilt:", started.get()));
  platform::testing::setMetalDevices({{"second", false}});
  GlowRendererMessages second;
  ASSERT_NE(second.device(), first.device());
  auto l = layer();
  int frames = 0;
  auto draw = makeBlock<void()>([&] {
    platform::AutoreleaseScope pool;
    frames += second.renderLayer(l, geometry(), options(), 1.0);
  });
  ASSERT_TRUE(platform::sendMessage<bool>(second.object(), "whenPipelineBuilt:", draw.get()));
  platform::testing::runMainLoopUntil([&] { return frames > 0; }, "the second device's frame");
  waitForGPUIdle();
  EXPECT_EQ(frames, 1);
  EXPECT_EQ(lastPresentedPixels(*l).presentCount, 1);
}

// Every glow draws with the one pipeline, built once, off the main thread.
TEST_F(GlowRenderer, AllShareOnePipelineBuiltOnce) {
  int compiles = platform::testing::shaderCompilerRuns();
  auto l = layer();
  GlowRendererMessages first, second;
  ASSERT_TRUE(first.renderLayer(l, geometry(), options(), 1));
  waitForGPUIdle();
  ASSERT_TRUE(second.renderLayer(l, geometry(), options(), 1));
  waitForGPUIdle();
  auto buffers = committedCommandBuffers();
  ASSERT_EQ(buffers.size(), 2u);
  // After the first pass's six commands and the render pass's beginning.
  EXPECT_EQ(buffers[0].at(7).kind, Kind::setRenderPipelineState);
  EXPECT_EQ(buffers[0][7].pipeline, buffers[1].at(7).pipeline);
  EXPECT_LE(platform::testing::shaderCompilerRuns(), compiles + 1);
}

TEST_F(GlowRenderer, ClearsAndPresentsATransparentFrameAtIntensityZero) {
  auto pixels = draw(options(0));
  EXPECT_EQ(pixels.presentCount, 1);
  ASSERT_EQ(pixels.bgra.size(), 160u * 120 * 4);
  EXPECT_EQ(std::count(pixels.bgra.begin(), pixels.bgra.end(), 0), 160 * 120 * 4);
}

TEST_F(GlowRenderer, DrawsABrightPremultipliedOutlineFadingToNothing) {
  // With activity 0 the outline wobbles by 2 pixels at most and the noise
  // factor is 0.72: on it, 70 pixels from the drawable's border, alpha is
  // at least 0.72 · 0.92 · exp(-0.4 / 23), and colour is at most alpha.
  auto wide = layer(1, {240, 200});
  renderer->renderLayer(wide, {CGRectMake(70, 70, 100, 60), 12, 1, {}}, options(1, 0), 2.5);
  waitForGPUIdle();
  auto widePixels = lastPresentedPixels(*wide);
  const auto *onOutline = widePixels.at(120, 70);
  EXPECT_GE(onOutline[3], 162);
  for (int c = 0; c < 3; ++c)
    EXPECT_LE(onOutline[c], onOutline[3]);

  auto pixels = draw(options());
  // The drawable's border, and a pixel far inside the outline, stay clear.
  for (std::size_t x = 0; x < 160; ++x) {
    EXPECT_TRUE(transparent(pixels.at(x, 0)));
    EXPECT_TRUE(transparent(pixels.at(x, 119)));
  }
  for (std::size_t y = 0; y < 120; ++y) {
    EXPECT_TRUE(transparent(pixels.at(0, y)));
    EXPECT_TRUE(transparent(pixels.at(159, y)));
  }
  auto far = layer(1, {600, 400});
  renderer->renderLayer(far, {CGRectMake(30, 30, 540, 340), 12, 1, {}}, options(), 2.5);
  waitForGPUIdle();
  EXPECT_TRUE(transparent(lastPresentedPixels(*far).at(300, 200)));
}

TEST_F(GlowRenderer, TreatsActivityAboveOneAsOne) {
  auto atOne = draw(options(1, 1));
  auto o = options(1, 1);
  o.activity = 2.5;
  EXPECT_EQ(draw(o).bgra, atOne.bgra);
}

TEST_F(GlowRenderer, ReducesACornerRadiusLargerThanTheHalfSide) {
  // The inner rectangle is 100 × 60 pixels: the radius is at most 29.
  EXPECT_EQ(draw(options(), geometry(500)).bgra, draw(options(), geometry(29)).bgra);
  EXPECT_NE(draw(options(), geometry(29)).bgra, draw(options(), geometry(12)).bgra);
}

namespace {
struct StillnessCase {
  double activity, speed;
  bool barelyMoves;
};
class GlowStillness : public GlowRenderer, public ::testing::WithParamInterface<StillnessCase> {};
} // namespace

// What the glow counts as barely moving, measured: two frames 1/30 s apart
// differ by at most 4 in any byte; else by more.
TEST_P(GlowStillness, FramesAThirtiethApartDifferByAtMostFourWhereItBarelyMoves) {
  const double colors[16] = {1, 0.2, 0.1, 1, 0.1, 1, 0.2, 1, 0.2, 0.1, 1, 1, 1, 1, 0.1, 1};
  auto o = QuorGlowOptionsMake(colors, 30, 1, 12, 1.2, GetParam().activity, GetParam().speed, true,
                               0, 0);
  int largest = 0;
  for (double t : {2.5, 40.0, 700.0}) {
    auto a = draw(o, geometry(), t);
    auto b = draw(o, geometry(), t + GetParam().speed / 30);
    ASSERT_EQ(a.bgra.size(), b.bgra.size());
    for (std::size_t i = 0; i < a.bgra.size(); ++i)
      largest = std::max(largest, std::abs(int(a.bgra[i]) - int(b.bgra[i])));
  }
  if (GetParam().barelyMoves)
    EXPECT_LE(largest, 4);
  else
    EXPECT_GT(largest, 4);
}

// The glow counts as barely moving while speed × (1 + activity) ≤ 0.5.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlowStillness,
    ::testing::Values(StillnessCase{0, 0.05, true}, StillnessCase{0.3, 0.2, true},
                      StillnessCase{1, 0.25, true}, StillnessCase{0.5, 0.33, true},
                      StillnessCase{0.7, 1.2, false}, StillnessCase{1, 0.6, false}));
