#include "FileText.h"
#include "GlowRendererMessages.h"
#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "glow/QuorClamp.h"
#include "metal/MTLDevice.h"
#include "metal/MTLRenderCommandEncoder.h"
#include "metal/MTLRenderPass.h"
#include "testing/MetalTesting.h"

#include <cmath>
#include <string>

using platform::testing::lastPresentedPixels;
using platform::testing::waitForGPUIdle;

namespace {

// One frame: the parent's size in points, the layer's scale, the padding,
// the outline's scale and corner radius, the activity and the time.
struct Frame {
  const char *name;
  CGSize parent;
  double contentsScale, padding, lineScale, radius, activity, time;
};

// The shipped renderer's frame against the shader that hashes every corner
// of every pixel, drawn with the same uniforms and colours, both built with
// exact math, under which the two compute the same values.
class GlowLattice : public PlatformTest, public ::testing::WithParamInterface<Frame> {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    platform::testing::setDefaultMathMode(MTLMathModeSafe);
  }

  std::shared_ptr<CAMetalLayer> layerFor(const Frame &f) {
    const double outline = 2;
    auto layer = CAMetalLayer::layer();
    layer->setDevice(platform::MTLCreateSystemDefaultDevice());
    layer->setContentsScale(f.contentsScale);
    layer->setDrawableSize(
        {std::round((f.parent.width + 2 * (outline + f.padding)) * f.contentsScale),
         std::round((f.parent.height + 2 * (outline + f.padding)) * f.contentsScale)});
    return layer;
  }

  platform::testing::PresentedPixels shipped(const Frame &f) {
    const double outline = 2;
    const double colors[16] = {1, 0.3, 0.2, 1, 0.2, 1, 0.3, 1, 0.3, 0.2, 1, 1, 1, 1, 0.2, 0.5};
    QuorGlowOptions options =
        QuorGlowOptionsMake(colors, f.padding, f.lineScale, f.radius, 1, f.activity, 1, true, 0, 0);
    options.activity = f.activity;
    QuorGlowGeometry geometry{CGRectMake(f.padding, f.padding, f.parent.width + 2 * outline,
                                         f.parent.height + 2 * outline),
                              f.radius,
                              f.lineScale,
                              {}};
    auto layer = layerFor(f);
    GlowRendererMessages renderer;
    EXPECT_TRUE(renderer.renderLayer(layer, geometry, options, f.time));
    waitForGPUIdle();
    return lastPresentedPixels(*layer);
  }

  std::vector<std::uint8_t> reference(const Frame &f,
                                      const std::vector<std::vector<std::uint8_t>> &bytes) {
    auto device = platform::MTLCreateSystemDefaultDevice();
    std::shared_ptr<NSError> error;
    auto library = device->newLibraryWithSource(readFile(PER_PIXEL_HASH_SHADER), nullptr, &error);
    EXPECT_TRUE(library) << (error ? error->localizedDescription() : "");
    if (!library)
      return {};
    auto descriptor = alloc<MTLRenderPipelineDescriptor>();
    descriptor->setVertexFunction(library->newFunctionWithName("quor_glow_vertex"));
    descriptor->setFragmentFunction(library->newFunctionWithName("quor_glow_fragment"));
    auto &attachment = *descriptor->colorAttachments()[0];
    attachment.setPixelFormat(MTLPixelFormatBGRA8Unorm);
    attachment.setBlendingEnabled(true);
    attachment.setDestinationRGBBlendFactor(MTLBlendFactorOneMinusSourceAlpha);
    attachment.setDestinationAlphaBlendFactor(MTLBlendFactorOneMinusSourceAlpha);
    auto state = device->newRenderPipelineStateWithDescriptor(descriptor, &error);
    auto layer = layerFor(f);
    auto drawable = layer->nextDrawable();
    auto pass = MTLRenderPassDescriptor::renderPassDescriptor();
    pass->colorAttachments()[0]->setTexture(drawable->texture());
    pass->colorAttachments()[0]->setLoadAction(MTLLoadActionClear);
    pass->colorAttachments()[0]->setClearColor(MTLClearColorMake(0, 0, 0, 0));
    auto buffer = device->newCommandQueue()->commandBuffer();
    auto encoder = buffer->renderCommandEncoderWithDescriptor(pass);
    encoder->setRenderPipelineState(state);
    for (NSUInteger i = 0; i < 2; ++i)
      encoder->setFragmentBytes(bytes.at(i).data(), bytes.at(i).size(), i);
    encoder->drawPrimitives(MTLPrimitiveTypeTriangle, 0, 3);
    encoder->endEncoding();
    buffer->presentDrawable(drawable);
    buffer->commit();
    buffer->waitUntilCompleted();
    return lastPresentedPixels(*layer).bgra;
  }

  const FrameglassApi &library = frameglass();
};

TEST_P(GlowLattice, DrawsEveryByteAsHashingEachPixelsCornersDoes) {
  const auto &frame = GetParam();
  auto drawn = shipped(frame);
  ASSERT_GE(drawn.fragmentBytes.size(), 2u);
  auto expected = reference(frame, drawn.fragmentBytes);
  ASSERT_EQ(drawn.bgra.size(), expected.size());
  std::size_t differing = 0, lit = 0;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    differing += drawn.bgra[i] != expected[i];
    lit += expected[i] != 0;
  }
  EXPECT_EQ(differing, 0u) << "bytes that differ";
  EXPECT_GT(lit, expected.size() / 50) << "the frame shows a glow";
}

// Times where a noise field's z or its x or y offset crosses a whole cell
// (flow x moves by 0.04 a second, the flow's z by 0.32: 25 s and 3.125 s),
// one far into an animation, geometries and scales of every kind.
INSTANTIATE_TEST_SUITE_P(
    Frames, GlowLattice,
    ::testing::Values(Frame{"Product", {720, 450}, 2, 24, 1, 12, 0.6, 2.5},
                      Frame{"Start", {500, 300}, 1, 30, 1, 12, 0.5, 0},
                      Frame{"FlowZCrossesACell", {400, 260}, 2, 24, 1, 12, 1, 3.125},
                      Frame{"FlowXCrossesACell", {400, 260}, 1.5, 30, 1, 20, 0.8, 25},
                      Frame{"FarIntoTheAnimation", {500, 300}, 1, 30, 4, 80, 1, 1000.37},
                      Frame{"Quiet", {300, 200}, 1, 20, 0.1, 0, 0, 7.2},
                      Frame{"LargePadding", {160, 120}, 1, 100, 2, 30, 0.5, 3.3},
                      Frame{"Tall", {120, 500}, 2, 40, 1, 12, 0.7, 11.75},
                      Frame{"ActivityBeyondOne", {300, 200}, 1, 20, 1, 12, 3, 5}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
