#pragma once

#include "PlatformTest.h"
#include "metal/MTLCompileOptions.h"
#include "metal/MTLDevice.h"
#include "metal/MTLRenderCommandEncoder.h"
#include "metal/MTLRenderPass.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/MetalTesting.h"

#include <functional>
#include <string>

// Draws with small shaders into a Metal layer and reads the pixels back.
class RenderFixture : public PlatformTest {
protected:
  std::shared_ptr<MTLLibrary> compile(const std::string &source,
                                      std::shared_ptr<NSError> *error = nullptr,
                                      const std::shared_ptr<MTLCompileOptions> &options = nullptr) {
    return platform::MTLCreateSystemDefaultDevice()->newLibraryWithSource(source, options, error);
  }

  using Configure = std::function<void(MTLRenderPipelineColorAttachmentDescriptor &)>;
  std::shared_ptr<MTLRenderPipelineState> pipeline(const MTLLibrary &library,
                                                   const std::string &vertex,
                                                   const std::string &fragment,
                                                   const Configure &configure = {}) {
    auto descriptor = alloc<MTLRenderPipelineDescriptor>();
    descriptor->setVertexFunction(library.newFunctionWithName(vertex));
    descriptor->setFragmentFunction(library.newFunctionWithName(fragment));
    descriptor->colorAttachments()[0]->setPixelFormat(MTLPixelFormatBGRA8Unorm);
    if (configure)
      configure(*descriptor->colorAttachments()[0]);
    std::shared_ptr<NSError> error;
    auto state = platform::MTLCreateSystemDefaultDevice()->newRenderPipelineStateWithDescriptor(
        descriptor, &error);
    EXPECT_TRUE(state) << (error ? error->localizedDescription() : "");
    return state;
  }

  // One pass: clear to clearColor, then one draw of vertexCount vertices.
  platform::testing::PresentedPixels
  render(const std::shared_ptr<MTLRenderPipelineState> &state, CGSize size, NSUInteger vertexCount,
         MTLClearColor clearColor = MTLClearColorMake(0, 0, 0, 0),
         const std::function<void(MTLRenderCommandEncoder &)> &bind = {}) {
    auto layer = CAMetalLayer::layer();
    layer->setDevice(platform::MTLCreateSystemDefaultDevice());
    layer->setDrawableSize(size);
    auto drawable = layer->nextDrawable();
    auto pass = MTLRenderPassDescriptor::renderPassDescriptor();
    pass->colorAttachments()[0]->setTexture(drawable->texture());
    pass->colorAttachments()[0]->setLoadAction(MTLLoadActionClear);
    pass->colorAttachments()[0]->setClearColor(clearColor);
    auto buffer = platform::MTLCreateSystemDefaultDevice()->newCommandQueue()->commandBuffer();
    auto encoder = buffer->renderCommandEncoderWithDescriptor(pass);
    encoder->setRenderPipelineState(state);
    if (bind)
      bind(*encoder);
    encoder->drawPrimitives(MTLPrimitiveTypeTriangle, 0, vertexCount);
    encoder->endEncoding();
    buffer->presentDrawable(drawable);
    buffer->commit();
    buffer->waitUntilCompleted();
    return platform::testing::lastPresentedPixels(*layer);
  }
};
