#pragma once

// The published Block ABI: what a block literal looks like in memory.

#include <cstdint>

namespace platform {

enum BlockFlags : int {
  BLOCK_REFCOUNT_MASK = 0xfffe,
  BLOCK_NEEDS_FREE = 1 << 24,
  BLOCK_HAS_COPY_DISPOSE = 1 << 25,
  BLOCK_IS_GLOBAL = 1 << 28,
  BLOCK_HAS_SIGNATURE = 1 << 30,
};

struct BlockDescriptor {
  unsigned long reserved;
  unsigned long size;
  // Present with BLOCK_HAS_COPY_DISPOSE.
  void (*copy)(void *destination, const void *source);
  void (*dispose)(const void *block);
};

struct BlockLiteral {
  void *isa;
  int flags;
  int reserved;
  void (*invoke)();
  BlockDescriptor *descriptor;
};

} // namespace platform
