#pragma once

#include "metal/MTLTypes.h"
#include "objc/NSObject.h"

#include <cstdint>
#include <vector>

// Memory the CPU and the GPU share, zeroed when made. Storage and cache
// modes are not modelled: every buffer is plain memory.
class MTLBuffer : public NSObject {
  NS_CLASS(MTLBuffer, NSObject)

public:
  explicit MTLBuffer(NSUInteger length) : bytes_(length) {}

  NSUInteger length() const { return bytes_.size(); }
  void *contents() { return bytes_.data(); }

private:
  std::vector<std::uint8_t> bytes_;
};
