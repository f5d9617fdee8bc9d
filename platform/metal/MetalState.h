#pragma once

#include "metal/GPU.h"
#include "metal/MTLCommandRecord.h"
#include "testing/MetalTesting.h"

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class MTLDevice;

namespace platform {

struct MetalState {
  // The committed command buffers the record keeps, the newest ones.
  static constexpr std::size_t kRecordedCommandBuffers = 64;
  // How long nextDrawable waits for a drawable, as on the platform.
  static constexpr double kNextDrawableTimeout = 1.0;
  // One device, as on a Mac with one GPU, which reports it as not low-power.
  static inline const testing::MetalDeviceDescription kDefaultDevice{"Stand-in CPU rasterizer",
                                                                     false};

  metal::GPU gpu;
  std::mutex mutex;
  std::vector<testing::MetalDeviceDescription> deviceDescriptions{kDefaultDevice};
  // Made as they are first asked for, one for each description.
  std::vector<std::shared_ptr<MTLDevice>> devices;
  // Observers MTLCopyAllDevicesWithObserver gave out and nobody removed.
  std::set<const void *> deviceObservers;
  std::deque<std::vector<testing::RecordedCommand>> recentCommandBuffers;
  std::uint64_t committedCommandBufferCount = 0;
  double nextDrawableTimeout = kNextDrawableTimeout;
  int nextDrawableTimeouts = 0;
  // What a library compiled without options is built with.
  MTLMathMode defaultMathMode = MTLMathModeFast;
  int mainThreadDrawableWaits = 0;
  // What stands for XDG_CACHE_HOME in tests; empty for the user's own.
  std::string shaderCacheRoot;
  int compilerRuns = 0;
  // Refusals of the shader cache already told on stderr.
  std::set<std::string> refusalsSaid;
  testing::FragmentCounts fragments;
  // The messages of the libraries that failed to build, oldest first.
  std::vector<std::string> libraryErrors;
  // Render encoders still to be refused, as the platform may when the GPU
  // is out of memory or being reset.
  int refusedRenderEncoders = 0;

  bool takeRefusedRenderEncoder() {
    std::lock_guard lock(mutex);
    if (refusedRenderEncoders == 0)
      return false;
    --refusedRenderEncoders;
    return true;
  }

  void recordCommit(std::vector<testing::RecordedCommand> commands) {
    std::lock_guard lock(mutex);
    recentCommandBuffers.push_back(std::move(commands));
    if (recentCommandBuffers.size() > kRecordedCommandBuffers)
      recentCommandBuffers.pop_front();
    ++committedCommandBufferCount;
  }

  // The GPU is idle by then (platform::testing::reset).
  void reset() {
    std::lock_guard lock(mutex);
    deviceDescriptions = {kDefaultDevice};
    devices.clear();
    deviceObservers.clear();
    recentCommandBuffers.clear();
    committedCommandBufferCount = 0;
    nextDrawableTimeout = kNextDrawableTimeout;
    nextDrawableTimeouts = 0;
    defaultMathMode = MTLMathModeFast;
    mainThreadDrawableWaits = 0;
    shaderCacheRoot.clear();
    compilerRuns = 0;
    refusalsSaid.clear();
    fragments = {};
    libraryErrors.clear();
    refusedRenderEncoders = 0;
  }
};

} // namespace platform
