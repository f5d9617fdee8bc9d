#include "GlowRendererMessages.h"

#include "StackBlock.h"
#include "testing/PlatformTesting.h"

#include <cstdlib>
#include <string>

namespace {
id shaderWithoutEarlyOut(id cls, SEL) {
  id superclass = reinterpret_cast<id>(class_getSuperclass(reinterpret_cast<Class>(cls)));
  std::string text = platform::stringFromObject(platform::sendMessage<id>(superclass, "shader"));
  const std::string test = "> reach)";
  auto at = text.find(test);
  if (at == std::string::npos)
    std::abort();
  return platform::objectFromString(text.replace(at, test.size(), "> reach && false)"));
}
} // namespace

const char *glowRendererWithoutEarlyOut() {
  constexpr const char *name = "GlowWithoutEarlyOut";
  if (!objc_lookUpClass(name)) {
    Class cls = objc_allocateClassPair(objc_lookUpClass("QuorGlowRenderer"), name, 0);
    class_addMethod(object_getClass(reinterpret_cast<id>(cls)), sel_registerName("shader"),
                    reinterpret_cast<IMP>(&shaderWithoutEarlyOut), "@@:");
    objc_registerClassPair(cls);
  }
  return name;
}

GlowRendererMessages::GlowRendererMessages(const char *className) {
  platform::AutoreleaseScope pool;
  id cls = reinterpret_cast<id>(objc_getClass(className));
  renderer_ = platform::sendMessage<id>(platform::sendMessage<id>(cls, "alloc"), "init");
}

GlowRendererMessages::~GlowRendererMessages() { platform::sendMessage(renderer_, "release"); }

NSObjectRef GlowRendererMessages::device() const {
  platform::AutoreleaseScope pool;
  return NSObject::fromObject(platform::sendMessage<id>(renderer_, "device"));
}

void GlowRendererMessages::waitForPipeline() {
  bool building = true;
  auto built = makeBlock<void()>([&building] { building = false; });
  if (platform::sendMessage<bool>(renderer_, "whenPipelineBuilt:", built.get()))
    platform::testing::runMainLoopUntil([&] { return !building; }, "the glow's pipeline");
}

bool GlowRendererMessages::renderLayer(const std::shared_ptr<CAMetalLayer> &layer,
                                       QuorGlowGeometry geometry, QuorGlowOptions options,
                                       double time, void *completion) {
  platform::AutoreleaseScope pool;
  waitForPipeline();
  auto drawable = layer ? layer->nextDrawable() : nullptr;
  return platform::sendMessage<bool>(renderer_, "renderDrawable:geometry:options:time:completion:",
                                     drawable ? drawable->objcObject() : nullptr, geometry, options,
                                     time, completion);
}
