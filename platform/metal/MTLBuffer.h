#pragma once

#include "metal/MTLTypes.h"
#include "objc/NSObject.h"

#include <cstdint>
#include <memory>
#include <vector>

class MTLDevice;

// Memory of one device, zeroed when made. In private storage only the GPU
// reaches it: asking for its contents stops the process, as Metal's
// validation does. The cache mode is not modelled.
class MTLBuffer : public NSObject {
  NS_CLASS(MTLBuffer, NSObject)

public:
  MTLBuffer(NSUInteger length, std::weak_ptr<MTLDevice> device, MTLStorageMode storage)
      : bytes_(length), device_(std::move(device)), storageMode_(storage) {}

  NSUInteger length() const { return bytes_.size(); }
  std::shared_ptr<MTLDevice> device() const { return device_.lock(); }
  MTLStorageMode storageMode() const { return storageMode_; }
  // The bytes as the GPU reads and writes them.
  void *contents() { return bytes_.data(); }
  // The bytes as the CPU asks for them.
  void *cpuContents();

private:
  std::vector<std::uint8_t> bytes_;
  std::weak_ptr<MTLDevice> device_;
  MTLStorageMode storageMode_;
};
