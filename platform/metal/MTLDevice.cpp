#include "metal/MTLDevice.h"

#include "ProcessState.h"
#include "foundation/NSArray.h"
#include "metal/MTLCompileOptions.h"
#include "metal/MetalProtocols.h"
#include "metal/ShaderCompiler.h"
#include "metal/ShaderSource.h"
#include "objc/Methods.h"

#include <algorithm>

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

// What a new… method returns: the caller owns it.
id ownedObject(const NSObjectRef &object) {
  if (!object)
    return nullptr;
  object->retain();
  return object->objcObject();
}

// An NSError ** parameter: a failure comes back autoreleased, as the caller
// does not own it; on success the caller's variable is left as it was.
void passError(id *out, const std::shared_ptr<NSError> &error) {
  if (out && error)
    *out = platform::returnedObject(error.get());
}

id newLibraryWithSource(id self, SEL, id source, id options, id *error) {
  std::shared_ptr<NSError> failure;
  auto library = platform::selfAs<MTLDevice>(self)->newLibraryWithSource(
      platform::stringFromObject(source), platform::objectArgument<MTLCompileOptions>(options),
      &failure);
  passError(error, failure);
  return ownedObject(library);
}

void newLibraryWithSourceCompletionHandler(id self, SEL, id source, id options,
                                           platform::BlockArgument *handler) {
  platform::selfAs<MTLDevice>(self)->newLibraryWithSourceAsync(
      platform::stringFromObject(source), platform::objectArgument<MTLCompileOptions>(options),
      platform::Bridge<MTLDevice::NewLibraryHandler>::in(handler));
}

id newRenderPipelineState(id self, SEL, id descriptor, id *error) {
  std::shared_ptr<NSError> failure;
  auto state = platform::selfAs<MTLDevice>(self)->newRenderPipelineStateWithDescriptor(
      platform::objectArgument<MTLRenderPipelineDescriptor>(descriptor), &failure);
  passError(error, failure);
  return ownedObject(state);
}

id newComputePipelineState(id self, SEL, id function, id *error) {
  std::shared_ptr<NSError> failure;
  auto state = platform::selfAs<MTLDevice>(self)->newComputePipelineStateWithFunction(
      platform::objectArgument<MTLFunction>(function), &failure);
  passError(error, failure);
  return ownedObject(state);
}

} // namespace

std::vector<std::shared_ptr<MTLDevice>> platform::MTLCopyAllDevices() {
  auto &s = platform::state();
  if (s.faults.noMetalDevice)
    return {};
  std::lock_guard lock(s.metal.mutex);
  if (s.metal.devices.empty())
    for (const auto &description : s.metal.deviceDescriptions)
      s.metal.devices.push_back(alloc<MTLDevice>(description.name, description.lowPower));
  return s.metal.devices;
}

std::shared_ptr<MTLDevice> platform::MTLCreateSystemDefaultDevice() {
  auto devices = MTLCopyAllDevices();
  auto chosen = std::find_if(devices.begin(), devices.end(),
                             [](const auto &device) { return !device->isLowPower(); });
  if (chosen != devices.end())
    return *chosen;
  return devices.empty() ? nullptr : devices.front();
}

id MTLCreateSystemDefaultDevice(void) {
  return ownedObject(platform::MTLCreateSystemDefaultDevice());
}

// The observer comes back autoreleased, as an object passed out through a
// pointer does.
id MTLCopyAllDevicesWithObserver(id *observer, void *) {
  if (observer) {
    *observer = platform::returnedObject(alloc<NSObject>().get());
    auto &metal = platform::state().metal;
    std::lock_guard lock(metal.mutex);
    metal.deviceObservers.insert(*observer);
  }
  auto devices = platform::MTLCopyAllDevices();
  return ownedObject(alloc<NSArray>(std::vector<NSObjectRef>(devices.begin(), devices.end())));
}

// Devices never come or go here: removing an observer only forgets it.
void MTLRemoveDeviceObserver(id observer) {
  auto &metal = platform::state().metal;
  std::lock_guard lock(metal.mutex);
  metal.deviceObservers.erase(observer);
}

std::shared_ptr<MTLCommandQueue> MTLDevice::newCommandQueue() {
  return alloc<MTLCommandQueue>(weakSelf<MTLDevice>());
}

std::shared_ptr<MTLLibrary>
MTLDevice::newLibraryWithSource(const std::string &source,
                                const std::shared_ptr<MTLCompileOptions> &options,
                                std::shared_ptr<NSError> *error) {
  auto prepared = platform::metal::prepareShaderSource(source);
  if (!prepared.source)
    return failToBuild(error, prepared.error);
  MTLMathMode mathMode = MTLMathModeFast;
  if (options) {
    mathMode = options->mathMode();
  } else {
    std::lock_guard lock(platform::state().metal.mutex);
    mathMode = platform::state().metal.defaultMathMode;
  }
  auto compiled = platform::metal::compileShader(prepared.source->translationUnit, mathMode);
  if (!compiled.module)
    return failToBuild(error, compiled.error);
  return alloc<MTLLibrary>(compiled.module, prepared.source->entryPoints);
}

void MTLDevice::newLibraryWithSourceAsync(const std::string &source,
                                          const std::shared_ptr<MTLCompileOptions> &options,
                                          NewLibraryHandler handler) {
  platform::state().metal.gpu.perform([device = self<MTLDevice>(), source, options, handler] {
    std::shared_ptr<NSError> error;
    auto library = device->newLibraryWithSource(source, options, &error);
    if (handler)
      handler(library, error);
  });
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
  return alloc<MTLRenderPipelineState>(vertex, fragment, blend, this);
}

std::shared_ptr<MTLComputePipelineState>
MTLDevice::newComputePipelineStateWithFunction(const std::shared_ptr<MTLFunction> &function,
                                               std::shared_ptr<NSError> *error) {
  if (!function || function->functionType() != MTLFunctionTypeKernel)
    return fail<MTLComputePipelineState>(error, MTLLibraryErrorInternal,
                                         "the function is not a kernel function");
  return alloc<MTLComputePipelineState>(function);
}

std::shared_ptr<MTLBuffer> MTLDevice::newBufferWithLength(NSUInteger length, NSUInteger options) {
  if (length == 0)
    return nullptr;
  // The storage mode sits above the cache mode in the resource options.
  constexpr NSUInteger kStorageModeShift = 4;
  auto storage = static_cast<MTLStorageMode>((options >> kStorageModeShift) & 0xf);
  return alloc<MTLBuffer>(length, self<MTLDevice>(), storage);
}

NS_IMPLEMENT_CLASS_NAMED(MTLDevice, NSObject, "MTLStandInDevice") {
  using namespace platform;
  metal::adoptProtocol(cls, "MTLDevice");
  method<&MTLDevice::name>(cls, "name");
  method<&MTLDevice::isLowPower>(cls, "isLowPower");
  ownedMethod<&MTLDevice::newCommandQueue>(cls, "newCommandQueue");
  rawMethod<&newLibraryWithSource>(cls, "newLibraryWithSource:options:error:");
  rawMethod<&newLibraryWithSourceCompletionHandler>(
      cls, "newLibraryWithSource:options:completionHandler:");
  rawMethod<&newRenderPipelineState>(cls, "newRenderPipelineStateWithDescriptor:error:");
  rawMethod<&newComputePipelineState>(cls, "newComputePipelineStateWithFunction:error:");
  ownedMethod<&MTLDevice::newBufferWithLength>(cls, "newBufferWithLength:options:");
}
