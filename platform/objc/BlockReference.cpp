#include "Block.h"
#include "objc/Methods.h"

namespace platform {

BlockReference::BlockReference(BlockArgument *block)
    : block_(static_cast<BlockLiteral *>(_Block_copy(block))) {}

BlockReference::~BlockReference() { _Block_release(block_); }

} // namespace platform
