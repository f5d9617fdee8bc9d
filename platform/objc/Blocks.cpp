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

std::atomic_int &flagsOf(BlockLiteral *block) {
  return *reinterpret_cast<std::atomic_int *>(&block->flags);
}
} // namespace

extern "C" {

void *_Block_copy(const void *argument) {
  if (!argument)
    return nullptr;
  auto *block = static_cast<BlockLiteral *>(const_cast<void *>(argument));
  if (block->flags & platform::BLOCK_IS_GLOBAL)
    return block;
  if (block->flags & platform::BLOCK_NEEDS_FREE) {
    // The count lives in the flags, in steps of two.
    flagsOf(block).fetch_add(2);
    return block;
  }
  auto *copy = static_cast<BlockLiteral *>(std::malloc(block->descriptor->size));
  std::memcpy(copy, block, block->descriptor->size);
  copy->isa = _NSConcreteMallocBlock;
  copy->flags = (block->flags & ~platform::BLOCK_REFCOUNT_MASK) | platform::BLOCK_NEEDS_FREE | 2;
  if (block->flags & platform::BLOCK_HAS_COPY_DISPOSE)
    block->descriptor->copy(copy, block);
  return copy;
}

void _Block_release(const void *argument) {
  if (!argument)
    return;
  auto *block = static_cast<BlockLiteral *>(const_cast<void *>(argument));
  if (!(block->flags & platform::BLOCK_NEEDS_FREE))
    return;
  int previous = flagsOf(block).fetch_sub(2);
  if ((previous & platform::BLOCK_REFCOUNT_MASK) != 2)
    return;
  if (block->flags & platform::BLOCK_HAS_COPY_DISPOSE)
    block->descriptor->dispose(block);
  std::free(block);
}
}
