#include "glow/QuorGlowRenderer.h"

#include "QuorGlowShaderSource.h"
#include "metal/MTLRenderCommandEncoder.h"
#include "metal/MTLRenderPass.h"

namespace {

// The shader's uniform block, byte for byte.
struct QuorGlowUniforms {
  float size[2];
  float innerOrigin[2];
  float innerSize[2];
  float radius;
  float scale;
  float intensity;
  float activity;
  float time;
  float tail;
};
static_assert(sizeof(QuorGlowUniforms) == 48);

} // namespace

std::string QuorGlowRenderer::shader() { return kQuorGlowShaderSource; }

std::shared_ptr<QuorGlowRenderer> QuorGlowRenderer::init() {
  _device = platform::MTLCreateSystemDefaultDevice();
  if (!_device)
    return self<QuorGlowRenderer>();
  _queue = _device->newCommandQueue();
  std::shared_ptr<NSError> error;
  auto library = _device->newLibraryWithSource(shaderOfClass(), nullptr, &error);
  auto vertex = library ? library->newFunctionWithName("quor_glow_vertex") : nullptr;
  auto fragment = library ? library->newFunctionWithName("quor_glow_fragment") : nullptr;
  if (!vertex || !fragment)
    return self<QuorGlowRenderer>();
  auto descriptor = alloc<MTLRenderPipelineDescriptor>();
  descriptor->setVertexFunction(vertex);
  descriptor->setFragmentFunction(fragment);
  const auto &attachment = descriptor->colorAttachments()[0];
  attachment->setPixelFormat(MTLPixelFormatBGRA8Unorm);
  attachment->setBlendingEnabled(true);
  attachment->setRgbBlendOperation(MTLBlendOperationAdd);
  attachment->setAlphaBlendOperation(MTLBlendOperationAdd);
  attachment->setSourceRGBBlendFactor(MTLBlendFactorOne);
  attachment->setDestinationRGBBlendFactor(MTLBlendFactorOneMinusSourceAlpha);
  attachment->setSourceAlphaBlendFactor(MTLBlendFactorOne);
  attachment->setDestinationAlphaBlendFactor(MTLBlendFactorOneMinusSourceAlpha);
  _pipeline = _device->newRenderPipelineStateWithDescriptor(descriptor, &error);
  return self<QuorGlowRenderer>();
}

void QuorGlowRenderer::renderLayer(const std::shared_ptr<CAMetalLayer> &layer,
                                   QuorGlowGeometry geometry, QuorGlowOptions options,
                                   double time) {
  if (!_queue || !_pipeline || !layer)
    return;
  auto drawable = layer->nextDrawable();
  if (!drawable)
    return;
  CGSize size = layer->drawableSize();
  if (size.width <= 1.0 || size.height <= 1.0)
    return;

  const double s = layer->contentsScale();
  QuorGlowUniforms uniforms;
  uniforms.size[0] = static_cast<float>(size.width);
  uniforms.size[1] = static_cast<float>(size.height);
  uniforms.innerOrigin[0] = static_cast<float>(geometry.inner.origin.x * s);
  uniforms.innerOrigin[1] = static_cast<float>(geometry.inner.origin.y * s);
  uniforms.innerSize[0] = static_cast<float>(geometry.inner.size.width * s);
  uniforms.innerSize[1] = static_cast<float>(geometry.inner.size.height * s);
  uniforms.radius = static_cast<float>(geometry.radius * s);
  uniforms.scale = static_cast<float>(geometry.scale * s);
  uniforms.intensity = static_cast<float>(options.intensity);
  uniforms.activity = static_cast<float>(options.activity);
  uniforms.time = static_cast<float>(time);

  auto pass = MTLRenderPassDescriptor::renderPassDescriptor();
  const auto &attachment = pass->colorAttachments()[0];
  attachment->setTexture(drawable->texture());
  attachment->setLoadAction(MTLLoadActionClear);
  attachment->setStoreAction(MTLStoreActionStore);
  attachment->setClearColor(MTLClearColorMake(0, 0, 0, 0));

  auto commandBuffer = _queue->commandBuffer();
  auto encoder = commandBuffer->renderCommandEncoderWithDescriptor(pass);
  if (!encoder)
    return;
  encoder->setRenderPipelineState(_pipeline);
  encoder->setFragmentBytes(&uniforms, 48, 0);
  encoder->setFragmentBytes(&options, 64, 1);
  encoder->drawPrimitives(MTLPrimitiveTypeTriangle, 0, 3);
  encoder->endEncoding();
  commandBuffer->presentDrawable(drawable);
  commandBuffer->commit();
}

NS_IMPLEMENT_CLASS(QuorGlowRenderer, NSObject) {}
