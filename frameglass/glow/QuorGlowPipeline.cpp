#include "glow/QuorGlowPipeline.h"

#include "ExportFailure.h"

#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

struct QuorGlowPipelineEntry {
  Class shaderClass = nullptr;
  objc::Owned<MTL::Device> device;
  // Tells a build's result from that of an entry this one replaced.
  unsigned long build = 0;
  objc::Owned<MTL::RenderPipelineState> pipeline;
  objc::Owned<MTL::ComputePipelineState> lattice;
  bool building = false;
  std::vector<objc::CopiedBlock> waiting;
};

// One entry per shader class: a new device replaces the class's entry.
std::vector<QuorGlowPipelineEntry> &entries() {
  // Never destroyed: a build may still end while the process exits.
  static auto *all = new std::vector<QuorGlowPipelineEntry>;
  return *all;
}

QuorGlowPipelineEntry *entryFor(Class shaderClass) {
  for (auto &entry : entries())
    if (entry.shaderClass == shaderClass)
      return &entry;
  return nullptr;
}

// What a build hands to the main queue.
struct QuorGlowPipelineBuilt {
  Class shaderClass;
  unsigned long build;
  objc::Owned<MTL::RenderPipelineState> pipeline;
  objc::Owned<MTL::ComputePipelineState> lattice;
  std::string problem;
};

std::string describe(NS::Error *error, const char *otherwise) {
  NS::String *text = error ? error->localizedDescription() : nullptr;
  const char *utf8 = text ? text->UTF8String() : nullptr;
  return utf8 ? utf8 : otherwise;
}

// On Metal's thread: the device makes pipelines on any thread.
objc::Owned<MTL::ComputePipelineState>
makeLatticePipeline(MTL::Device *device, MTL::Library *library, std::string &problem) {
  auto kernel = objc::Owned<MTL::Function>::adopt(
      library->newFunctionWithName(NS::String::stringWithUTF8String("quor_glow_lattice")));
  if (!kernel) {
    problem = "the shader lacks quor_glow_lattice";
    return nullptr;
  }
  NS::Error *error = nullptr;
  auto pipeline = objc::Owned<MTL::ComputePipelineState>::adopt(
      device->newComputePipelineStateWithFunction(kernel, &error));
  if (!pipeline)
    problem = describe(error, "the lattice pipeline could not be made");
  return pipeline;
}

objc::Owned<MTL::RenderPipelineState> makePipeline(MTL::Device *device, MTL::Library *library,
                                                   std::string &problem) {
  auto vertex = objc::Owned<MTL::Function>::adopt(
      library->newFunctionWithName(NS::String::stringWithUTF8String("quor_glow_vertex")));
  auto fragment = objc::Owned<MTL::Function>::adopt(
      library->newFunctionWithName(NS::String::stringWithUTF8String("quor_glow_fragment")));
  if (!vertex || !fragment) {
    problem = "the shader lacks quor_glow_vertex or quor_glow_fragment";
    return nullptr;
  }
  auto descriptor = NS::make<MTL::RenderPipelineDescriptor>(MTL::RenderPipelineDescriptor::cls());
  descriptor->setVertexFunction(vertex);
  descriptor->setFragmentFunction(fragment);
  MTL::RenderPipelineColorAttachmentDescriptor *attachment =
      descriptor->colorAttachments()->object(0);
  attachment->setPixelFormat(MTLPixelFormatBGRA8Unorm);
  attachment->setBlendingEnabled(true);
  attachment->setRgbBlendOperation(MTLBlendOperationAdd);
  attachment->setAlphaBlendOperation(MTLBlendOperationAdd);
  attachment->setSourceRGBBlendFactor(MTLBlendFactorOne);
  attachment->setDestinationRGBBlendFactor(MTLBlendFactorOneMinusSourceAlpha);
  attachment->setSourceAlphaBlendFactor(MTLBlendFactorOne);
  attachment->setDestinationAlphaBlendFactor(MTLBlendFactorOneMinusSourceAlpha);
  NS::Error *error = nullptr;
  auto pipeline = objc::Owned<MTL::RenderPipelineState>::adopt(
      device->newRenderPipelineStateWithDescriptor(descriptor, &error));
  if (!pipeline)
    problem = describe(error, "the pipeline could not be made");
  return pipeline;
}

// On the main queue.
void finishBuild(void *context) {
  std::unique_ptr<QuorGlowPipelineBuilt> built(static_cast<QuorGlowPipelineBuilt *>(context));
  QuorGlowPipelineEntry *entry = entryFor(built->shaderClass);
  if (!entry || entry->build != built->build)
    return;
  entry->building = false;
  // Both or neither: a frame needs the two.
  if (built->pipeline && built->lattice) {
    entry->pipeline = std::move(built->pipeline);
    entry->lattice = std::move(built->lattice);
  }
  if (!entry->pipeline)
    std::fprintf(stderr,
                 "frameglass: the glow's shader could not be built, so no glow is drawn: %s\n",
                 built->problem.c_str());
  auto waiting = std::move(entry->waiting);
  for (auto &done : waiting)
    runCallback(done);
}

void startBuild(QuorGlowPipelineEntry &entry) {
  static unsigned long builds = 0;
  entry.build = ++builds;
  entry.building = true;
  auto *source = objc::msg<NS::String *, "shader">(entry.shaderClass);
  auto handler = objc::makeBlock<void(MTL::Library *, NS::Error *)>(
      [device = entry.device, shaderClass = entry.shaderClass,
       build = entry.build](MTL::Library *library, NS::Error *error) {
        auto *built = new QuorGlowPipelineBuilt{shaderClass, build, nullptr, nullptr, {}};
        // What stops the build still ends it, without a pipeline.
        runCallback([&] {
          if (library) {
            built->lattice = makeLatticePipeline(device, library, built->problem);
            if (built->lattice)
              built->pipeline = makePipeline(device, library, built->problem);
          } else
            built->problem = describe(error, "the shader did not compile");
        });
        dispatch_async_f(dispatch_get_main_queue(), built, &finishBuild);
      });
  entry.device->newLibraryWithSource(source, nullptr, handler.get());
}

QuorGlowPipelineEntry &requested(MTL::Device *device, Class shaderClass) {
  QuorGlowPipelineEntry *entry = entryFor(shaderClass);
  if (!entry) {
    entries().push_back({});
    entry = &entries().back();
    entry->shaderClass = shaderClass;
  }
  if (entry->device.get() != device) {
    // What waited for the old device's build waits for this one.
    auto waiting = std::move(entry->waiting);
    *entry = {};
    entry->shaderClass = shaderClass;
    entry->device = objc::Owned<MTL::Device>::retain(device);
    entry->waiting = std::move(waiting);
    startBuild(*entry);
  }
  return *entry;
}

} // namespace

MTL::RenderPipelineState *QuorGlowPipeline(MTL::Device *device, Class shaderClass) {
  if (!device)
    return nullptr;
  return requested(device, shaderClass).pipeline;
}

MTL::ComputePipelineState *QuorGlowLatticePipeline(MTL::Device *device, Class shaderClass) {
  if (!device)
    return nullptr;
  return requested(device, shaderClass).lattice;
}

bool QuorGlowPipelineFailed(MTL::Device *device, Class shaderClass) {
  QuorGlowPipelineEntry *entry = entryFor(shaderClass);
  return entry && entry->device.get() == device && !entry->building && !entry->pipeline;
}

bool QuorGlowPipelineWhenBuilt(MTL::Device *device, Class shaderClass, objc::BlockLiteral *done) {
  if (!device)
    return false;
  QuorGlowPipelineEntry &entry = requested(device, shaderClass);
  if (!entry.building)
    return false;
  entry.waiting.emplace_back(done);
  return true;
}
