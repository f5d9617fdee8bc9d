#include "glow/QuorGlowRenderer.h"

#include "ExportFailure.h"
#include "QuorGlowShaderSource.h"
#include "frameworks/Metal.h"
#include "glow/QuorGlowController.h"
#include "glow/QuorGlowMotionTimes.h"
#include "glow/QuorGlowOptions.h"
#include "glow/QuorGlowPipeline.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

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
  float times[QuorGlowMotionCount];
  float tail;
};
static_assert(sizeof(QuorGlowUniforms) == 96);

// Floats in the lattice buffer, as glow.metal lays it out; its first pass
// writes each with a thread of its own.
constexpr NSUInteger kLatticeFloats = 12148;
constexpr NSUInteger kLatticeThreadsPerGroup = 64;

struct QuorGlowRendererState {
  objc::Owned<MTL::CommandQueue> _queue;
  // The frame's lattice, this glow's own: the first pass writes it, the
  // draw reads it; only the GPU touches it, so it lies in private storage.
  objc::Owned<MTL::Buffer> _latticeBuffer;
  objc::Owned<MTL::Device> _device;
};

QuorGlowRendererState &state(id self) {
  return *objc::instanceState<QuorGlowRendererState>(self, "_state");
}

// The low-power GPU where there are several, so that a glow does not switch
// a Mac with two onto its discrete one; else the system's default.
objc::Owned<MTL::Device> QuorGlowChooseDevice() {
  NS::Object *observer = nullptr;
  auto ignored =
      objc::makeBlock<void(MTL::Device *, NS::String *)>([](MTL::Device *, NS::String *) {});
  auto devices = objc::Owned<NS::Array>::adopt(MTLCopyAllDevicesWithObserver(&observer, ignored));
  MTLRemoveDeviceObserver(observer);
  NS::UInteger count = devices ? devices->count() : 0;
  for (NS::UInteger i = 0; i < count; ++i) {
    auto *device = devices->objectAtIndex<MTL::Device>(i);
    if (device->isLowPower())
      return objc::Owned<MTL::Device>::retain(device);
  }
  return objc::Owned<MTL::Device>::adopt(MTLCreateSystemDefaultDevice());
}

NS::String *shader(id, SEL) { return NS::String::stringWithUTF8String(kQuorGlowShaderSource); }

// Everything a frame uses comes from the one device: Metal refuses objects
// of two.
void adoptDevice(id self, objc::Owned<MTL::Device> device) {
  QuorGlowRendererState &fields = state(self);
  fields._device = std::move(device);
  fields._queue = nullptr;
  fields._latticeBuffer = nullptr;
  MTL::Device *adopted = fields._device.get();
  if (!adopted)
    return;
  fields._queue = objc::Owned<MTL::CommandQueue>::adopt(adopted->newCommandQueue());
  fields._latticeBuffer = objc::Owned<MTL::Buffer>::adopt(
      adopted->newBufferWithLength(kLatticeFloats * sizeof(float), MTLResourceStorageModePrivate));
  // Starts the shared pipeline's build, if no glow has yet.
  QuorGlowPipeline(adopted, object_getClass(self));
}

id init(id self, SEL) {
  self = objc::sendSuper<id>(self, NS::Object::cls(), objc::selector<"init">());
  if (!self)
    return nullptr;
  objc::instanceState<QuorGlowRendererState>(self, "_state") = new QuorGlowRendererState;
  adoptDevice(self, QuorGlowChooseDevice());
  return self;
}

// The device that drives the display the glow is on, as the window moves.
void useDevice(id self, SEL, MTL::Device *device) {
  if (device && device != state(self)._device.get())
    adoptDevice(self, objc::Owned<MTL::Device>::retain(device));
}

// YES while the pipeline is being built: done then runs on the main queue
// once it is.
bool whenPipelineBuilt(id self, SEL, objc::BlockLiteral *done) {
  return QuorGlowPipelineWhenBuilt(state(self)._device, object_getClass(self), done);
}

void dealloc(id self, SEL) {
  delete objc::instanceState<QuorGlowRendererState>(self, "_state");
  objc::sendSuper<void>(self, NS::Object::cls(), objc::selector<"dealloc">());
}

MTL::Device *device(id self, SEL) { return state(self)._device; }

std::int32_t failure(id self, SEL) {
  MTL::Device *device = state(self)._device;
  if (!device)
    return kQuorGlowNoDevice;
  return QuorGlowPipelineFailed(device, object_getClass(self)) ? kQuorGlowShaderFailed
                                                               : kQuorGlowDraws;
}

// Runs a completion the main queue was given, once, and lets go of it.
void runCompletion(void *context) {
  auto *completion = static_cast<objc::CopiedBlock *>(context);
  runCallback(*completion);
  delete completion;
}

// Metal calls the handler on a thread of its own: it touches nothing but the
// copy of the completion it hands to the main queue.
void completeOnMainQueue(MTL::CommandBuffer *commandBuffer, objc::BlockLiteral *completion) {
  auto handler = objc::makeBlock<void(MTL::CommandBuffer *)>(
      [copied = objc::CopiedBlock(completion)](MTL::CommandBuffer *) {
        // Metal's thread drains no pool of its own for what is autoreleased
        // here.
        objc::AutoreleasePool pool;
        runCallback([&] {
          dispatch_async_f(dispatch_get_main_queue(), new objc::CopiedBlock(copied),
                           &runCompletion);
        });
      });
  commandBuffer->addCompletedHandler(handler);
}

// The drawable's pixels outside what the parent covers, as up to four
// strips (top, bottom, left, right) in the target's pixels from its top-left
// corner; only pixels wholly under the cover are left out. The whole
// drawable when nothing is covered.
std::vector<MTLScissorRect> visibleStrips(CGSize size, CGRect covered, double scale) {
  const double width = size.width, height = size.height;
  const double left = std::ceil(covered.origin.x * scale);
  const double right = std::floor((covered.origin.x + covered.size.width) * scale);
  const double top = std::ceil(height - (covered.origin.y + covered.size.height) * scale);
  const double bottom = std::floor(height - covered.origin.y * scale);
  auto whole = [](double length) { return static_cast<NSUInteger>(length); };
  if (!(0 <= left && left < right && right <= width && 0 <= top && top < bottom &&
        bottom <= height))
    return {{0, 0, whole(width), whole(height)}};
  std::vector<MTLScissorRect> strips;
  auto add = [&](double x, double y, double w, double h) {
    if (w > 0 && h > 0)
      strips.push_back({whole(x), whole(y), whole(w), whole(h)});
  };
  add(0, 0, width, top);
  add(0, bottom, width, height - bottom);
  add(0, top, left, bottom - top);
  add(right, top, width - right, bottom - top);
  return strips;
}

bool renderDrawable(id self, SEL, CA::MetalDrawable *drawable, QuorGlowGeometry geometry,
                    QuorGlowOptions options, double time, objc::BlockLiteral *completion) {
  QuorGlowRendererState &fields = state(self);
  MTL::RenderPipelineState *pipeline =
      fields._queue ? QuorGlowPipeline(fields._device, object_getClass(self)) : nullptr;
  MTL::ComputePipelineState *lattice =
      pipeline ? QuorGlowLatticePipeline(fields._device, object_getClass(self)) : nullptr;
  CA::MetalLayer *layer = drawable ? drawable->layer() : nullptr;
  if (!pipeline || !lattice || !fields._latticeBuffer || !layer)
    return false;
  CGSize size = layer->drawableSize();
  if (size.width <= 1.0 || size.height <= 1.0)
    return false;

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
  QuorGlowMotionTimes(time, uniforms.times);

  MTL::RenderPassDescriptor *pass = MTL::RenderPassDescriptor::renderPassDescriptor();
  MTL::RenderPassColorAttachmentDescriptor *attachment = pass->colorAttachments()->object(0);
  attachment->setTexture(drawable->texture());
  attachment->setLoadAction(MTLLoadActionClear);
  attachment->setStoreAction(MTLStoreActionStore);
  attachment->setClearColor(MTLClearColorMake(0, 0, 0, 0));

  MTL::CommandBuffer *commandBuffer = fields._queue->commandBuffer();
  // What depends only on the frame, hashed once for all its pixels.
  MTL::ComputeCommandEncoder *first = commandBuffer->computeCommandEncoder();
  if (!first)
    return false;
  first->setComputePipelineState(lattice);
  first->setBuffer(fields._latticeBuffer, 0, 0);
  first->setBytes(&uniforms, sizeof uniforms, 1);
  first->dispatchThreads({kLatticeFloats, 1, 1}, {kLatticeThreadsPerGroup, 1, 1});
  first->endEncoding();
  MTL::RenderCommandEncoder *encoder = commandBuffer->renderCommandEncoderWithDescriptor(pass);
  if (!encoder)
    return false;
  encoder->setRenderPipelineState(pipeline);
  encoder->setFragmentBytes(&uniforms, sizeof uniforms, 0);
  encoder->setFragmentBytes(&options, 64, 1);
  encoder->setFragmentBuffer(fields._latticeBuffer, 0, 2);
  const auto strips = visibleStrips(size, geometry.covered, s);
  for (const MTLScissorRect &strip : strips) {
    if (strips.size() > 1)
      encoder->setScissorRect(strip);
    encoder->drawPrimitives(MTLPrimitiveTypeTriangle, 0, 3);
  }
  encoder->endEncoding();
  if (completion)
    completeOnMainQueue(commandBuffer, completion);
  if (!layer->presentsWithTransaction()) {
    commandBuffer->presentDrawable(drawable);
    commandBuffer->commit();
    return true;
  }
  // Shown with the Core Animation transaction, so with the window's
  // geometry of the same step.
  commandBuffer->commit();
  commandBuffer->waitUntilScheduled();
  drawable->present();
  return true;
}

} // namespace

Class QuorGlowRendererClass() {
  static const Class cls =
      objc::ClassBuilder("QuorGlowRenderer", NS::Object::cls())
          .pointerIvar("_state")
          .classMethod("shader", &shader)
          .method("init", &init)
          .method("dealloc", &dealloc)
          .method("device", &device)
          .method("failure", &failure)
          .method("useDevice:", &useDevice)
          .method("whenPipelineBuilt:", &whenPipelineBuilt)
          .method("renderDrawable:geometry:options:time:completion:", &renderDrawable)
          .registerClass();
  return cls;
}

// Registered under its name as the library is loaded, as the compiler's
// classes are.
[[maybe_unused]] static const Class QuorGlowRendererRegistered = QuorGlowRendererClass();
