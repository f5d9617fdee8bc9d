#include "testing/MetalTesting.h"

#include "ProcessState.h"
#include "foundation/NSThread.h"
#include "metal/RasterizerPool.h"
#include "metal/ShaderCompiler.h"
#include "quartzcore/CAMetalDisplayLink.h"
#include "quartzcore/CAMetalLayer.h"

namespace platform::testing {

static_assert(kRecordedCommandBuffers == MetalState::kRecordedCommandBuffers);

std::vector<std::vector<RecordedCommand>> committedCommandBuffers() {
  std::lock_guard lock(state().metal.mutex);
  auto &recent = state().metal.recentCommandBuffers;
  return {recent.begin(), recent.end()};
}

std::uint64_t committedCommandBufferCount() {
  std::lock_guard lock(state().metal.mutex);
  return state().metal.committedCommandBufferCount;
}

void waitForGPUIdle() { state().metal.gpu.waitUntilIdle("platform::testing::waitForGPUIdle"); }

void setGPUPaused(bool paused) { state().metal.gpu.setPaused(paused); }

void refuseNextRenderEncoder() {
  std::lock_guard lock(state().metal.mutex);
  ++state().metal.refusedRenderEncoders;
}

void setMetalDevices(std::vector<MetalDeviceDescription> devices) {
  std::lock_guard lock(state().metal.mutex);
  state().metal.deviceDescriptions = std::move(devices);
  state().metal.devices.clear();
}

std::size_t deviceObserverCount() {
  std::lock_guard lock(state().metal.mutex);
  return state().metal.deviceObservers.size();
}

void setNextDrawableTimeout(double seconds) {
  std::lock_guard lock(state().metal.mutex);
  state().metal.nextDrawableTimeout = seconds;
}

void setDefaultMathMode(MTLMathMode mode) {
  std::lock_guard lock(state().metal.mutex);
  state().metal.defaultMathMode = mode;
}

int nextDrawableTimeouts() {
  std::lock_guard lock(state().metal.mutex);
  return state().metal.nextDrawableTimeouts;
}

int mainThreadDrawableWaits() {
  std::lock_guard lock(state().metal.mutex);
  return state().metal.mainThreadDrawableWaits;
}

int mainThreadDrawableWaits(const CAMetalLayer &layer) {
  std::lock_guard lock(layer.mutex_);
  return layer.mainThreadWaits_;
}

double displayLinkFramesPerSecond(const CAMetalLayer &layer) {
  requireMainThread("platform::testing::displayLinkFramesPerSecond");
  auto link = layer.displayLink_.lock();
  return link ? link->framesPerSecond() : 0;
}

PresentedPixels lastPresentedPixels(const CAMetalLayer &layer) {
  std::lock_guard lock(layer.mutex_);
  return {layer.screenPixels_, layer.screenWidth_, layer.screenHeight_, layer.presentCount_,
          layer.screenFragmentBytes_};
}

std::shared_ptr<NSTimer> lastDrawableTimer(const CAMetalLayer &layer) {
  requireMainThread("platform::testing::lastDrawableTimer");
  return layer.drawableTimer_.lock();
}

int shaderCompilerRuns() {
  std::lock_guard lock(state().metal.mutex);
  return state().metal.compilerRuns;
}

std::vector<std::string> libraryBuildErrors() {
  std::lock_guard lock(state().metal.mutex);
  return state().metal.libraryErrors;
}

void setShaderCacheRoot(const std::string &path) {
  std::lock_guard lock(state().metal.mutex);
  state().metal.shaderCacheRoot = path;
}

std::string shaderCacheDirectory() { return metal::shaderCacheDirectory(); }

FragmentCounts fragmentCounts() {
  std::lock_guard lock(state().metal.mutex);
  return state().metal.fragments;
}

void setRasterizerThreadCount(unsigned count) {
  metal::RasterizerPool::shared().setThreadCount(count);
}

unsigned rasterizerThreadCount() { return metal::RasterizerPool::shared().threadCount(); }

} // namespace platform::testing
