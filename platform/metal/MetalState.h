#pragma once

#include "metal/MTLCommandRecord.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

class MTLDevice;

namespace platform {

struct MetalState {
  std::mutex mutex;
  std::shared_ptr<MTLDevice> device;
  std::vector<std::vector<testing::RecordedCommand>> committedCommandBuffers;
  // Where compiled libraries are cached; empty for the user's default.
  std::string shaderCacheDirectory;
  int compilerRuns = 0;
  // The messages of the libraries that failed to build, oldest first.
  std::vector<std::string> libraryErrors;

  void reset() {
    std::lock_guard lock(mutex);
    device.reset();
    committedCommandBuffers.clear();
    shaderCacheDirectory.clear();
    compilerRuns = 0;
    libraryErrors.clear();
  }
};

} // namespace platform
