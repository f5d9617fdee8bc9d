#include "Block.h"

#include "objc/BlockLayout.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

void *_NSConcreteStackBlock[32];
void *_NSConcreteGlobalBlock[32];
void *_NSConcreteMallocBlock[32];

namespace {
using platform::BlockLiteral;

// A heap block's count lives in its flags, which threads copying and
// releasing it change at once: every read of them is atomic.
std::atomic_ref<int> flagsOf(BlockLiteral *block) { return std::atomic_ref<int>(block->flags); }
} // namespace

extern "C" {

void *_Block_copy(const void *argument) {
  if (!argument)
    return nullptr;
  auto *block = static_cast<BlockLiteral *>(const_cast<void *>(argument));
  int flags = flagsOf(block).load();
  if (flags & platform::BLOCK_IS_GLOBAL)
    return block;
  if (flags & platform::BLOCK_NEEDS_FREE) {
    // The count moves in steps of two.
    flagsOf(block).fetch_add(2);
    return block;
  }
  auto *copy = static_cast<BlockLiteral *>(std::malloc(block->descriptor->size));
  std::memcpy(copy, block, block->descriptor->size);
  copy->isa = _NSConcreteMallocBlock;
  copy->flags = (flags & ~platform::BLOCK_REFCOUNT_MASK) | platform::BLOCK_NEEDS_FREE | 2;
  if (flags & platform::BLOCK_HAS_COPY_DISPOSE)
    block->descriptor->copy(copy, block);
  return copy;
}

void _Block_release(const void *argument) {
  if (!argument)
    return;
  auto *block = static_cast<BlockLiteral *>(const_cast<void *>(argument));
  if (!(flagsOf(block).load() & platform::BLOCK_NEEDS_FREE))
    return;
  int previous = flagsOf(block).fetch_sub(2);
  if ((previous & platform::BLOCK_REFCOUNT_MASK) != 2)
    return;
  if (previous & platform::BLOCK_HAS_COPY_DISPOSE)
    block->descriptor->dispose(block);
  std::free(block);
}
}
