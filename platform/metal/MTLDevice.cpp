#include "metal/MTLDevice.h"

#include "ProcessState.h"
#include "metal/ShaderCompiler.h"
#include "metal/ShaderSource.h"

namespace {

template <class T>
std::shared_ptr<T> fail(std::shared_ptr<NSError> *error, NSInteger code, std::string message) {
  if (error)
    *error = NSError::errorWithDomain(MTLLibraryErrorDomain, code, std::move(message));
  return nullptr;
}

std::shared_ptr<MTLLibrary> failToBuild(std::shared_ptr<NSError> *error, std::string message) {
  auto &metal = platform::state().metal;
  {
    std::lock_guard lock(metal.mutex);
    metal.libraryErrors.push_back(message);
  }
  return fail<MTLLibrary>(error, MTLLibraryErrorCompileFailure, std::move(message));
}

std::string checkBlendState(const MTLBlendState &blend) {
  if (blend.pixelFormat != MTLPixelFormatBGRA8Unorm)
    return "colour attachment 0 must be MTLPixelFormatBGRA8Unorm, the one format rendered here";
  for (auto factor : {blend.sourceRGBBlendFactor, blend.destinationRGBBlendFactor,
                      blend.sourceAlphaBlendFactor, blend.destinationAlphaBlendFactor})
    if (factor > MTLBlendFactorOneMinusBlendAlpha)
      return "blend factor " + std::to_string(factor) + " is not supported";
  for (auto op : {blend.rgbBlendOperation, blend.alphaBlendOperation})
    if (op > MTLBlendOperationMax)
      return "blend operation " + std::to_string(op) + " is not valid";
  return {};
}

} // namespace

std::shared_ptr<MTLDevice> MTLCreateSystemDefaultDevice() {
  auto &s = platform::state();
  if (s.faults.noMetalDevice)
    return nullptr;
  std::lock_guard lock(s.metal.mutex);
  if (!s.metal.device)
    s.metal.device = alloc<MTLDevice>();
  return s.metal.device;
}

std::shared_ptr<MTLCommandQueue> MTLDevice::newCommandQueue() {
  return alloc<MTLCommandQueue>(weakSelf<MTLDevice>());
}

std::shared_ptr<MTLLibrary>
MTLDevice::newLibraryWithSource(const std::string &source,
                                [[maybe_unused]] const std::shared_ptr<MTLCompileOptions> &options,
                                std::shared_ptr<NSError> *error) {
  auto prepared = platform::metal::prepareShaderSource(source);
  if (!prepared.source)
    return failToBuild(error, prepared.error);
  auto compiled = platform::metal::compileShader(prepared.source->translationUnit);
  if (!compiled.module)
    return failToBuild(error, compiled.error);
  return alloc<MTLLibrary>(compiled.module, prepared.source->entryPoints);
}

std::shared_ptr<MTLRenderPipelineState> MTLDevice::newRenderPipelineStateWithDescriptor(
    const std::shared_ptr<MTLRenderPipelineDescriptor> &descriptor,
    std::shared_ptr<NSError> *error) {
  using State = MTLRenderPipelineState;
  if (!descriptor)
    return fail<State>(error, MTLLibraryErrorInternal, "no descriptor");
  auto vertex = descriptor->vertexFunction(), fragment = descriptor->fragmentFunction();
  if (!vertex || vertex->functionType() != MTLFunctionTypeVertex)
    return fail<State>(error, MTLLibraryErrorInternal, "the vertex function is missing");
  if (!fragment || fragment->functionType() != MTLFunctionTypeFragment)
    return fail<State>(error, MTLLibraryErrorInternal, "the fragment function is missing");
  // Stage-in records match by layout here, where the platform matches them
  // member by member.
  if (fragment->info().stageFloats != 0 &&
      fragment->info().stageFloats != vertex->info().stageFloats)
    return fail<State>(error, MTLLibraryErrorInternal,
                       "the fragment function's input does not match the vertex output");
  const auto &attachments = descriptor->colorAttachments();
  const auto &blend = attachments[0]->blendState();
  if (auto problem = checkBlendState(blend); !problem.empty())
    return fail<State>(error, MTLLibraryErrorInternal, problem);
  for (NSUInteger i = 1; i < attachments.count; ++i)
    if (attachments[i]->pixelFormat() != MTLPixelFormatInvalid)
      return fail<State>(error, MTLLibraryErrorUnsupported,
                         "only colour attachment 0 is rendered here");
  return alloc<MTLRenderPipelineState>(vertex, fragment, blend);
}

NS_IMPLEMENT_CLASS(MTLDevice, NSObject, "newCommandQueue", "newLibraryWithSource:options:error:",
                   "newRenderPipelineStateWithDescriptor:error:", "name");
