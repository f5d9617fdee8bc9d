#pragma once

// The blocks runtime, as the platform's Block.h declares it.

extern "C" {
extern void *_NSConcreteStackBlock[32];
extern void *_NSConcreteGlobalBlock[32];
extern void *_NSConcreteMallocBlock[32];
// A heap copy of a stack block, or the block itself with one more
// reference when it already lives on the heap; global blocks are returned
// as they are.
void *_Block_copy(const void *block);
void _Block_release(const void *block);
}

#define Block_copy(block) ((__typeof__(block))_Block_copy((const void *)(block)))
#define Block_release(block) _Block_release((const void *)(block))
