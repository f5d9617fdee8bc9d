#pragma once

#include "objc/NSObject.h"

#include <cstddef>
#include <memory>

// A pool object: init begins a pool on this thread; drain, or release, ends
// it, releasing what was autoreleased since, and frees the pool object.
class NSAutoreleasePool : public NSObject {
  NS_CLASS(NSAutoreleasePool, NSObject)

public:
  std::shared_ptr<NSAutoreleasePool> init();
  void drain();

private:
  std::size_t mark_ = 0;
};
