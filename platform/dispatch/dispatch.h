#pragma once

// Grand Central Dispatch's C interface, for the main queue.

#include <cstdint>

struct dispatch_queue_s;
typedef struct dispatch_queue_s *dispatch_queue_t;
typedef void (*dispatch_function_t)(void *);
typedef intptr_t dispatch_once_t;
// A block taking and returning nothing, laid out as the Block ABI has it.
// C++ has no block type: callers pass their block literal's address.
struct dispatch_block_s;
typedef struct dispatch_block_s *dispatch_block_t;

extern "C" {

dispatch_queue_t dispatch_get_main_queue(void);

// Runs work on the queue and returns once it has run. Nothing is allocated:
// the queue links a record on the caller's stack. Onto the main queue from
// the main thread this would deadlock on the platform, so it aborts.
void dispatch_sync_f(dispatch_queue_t queue, void *context, dispatch_function_t work);
void dispatch_async_f(dispatch_queue_t queue, void *context, dispatch_function_t work);
void dispatch_once_f(dispatch_once_t *predicate, void *context, dispatch_function_t function);

// The block forms. dispatch_async copies the block and releases the copy
// once it has run; the others call the caller's block as it is.
void dispatch_async(dispatch_queue_t queue, dispatch_block_t block);
void dispatch_sync(dispatch_queue_t queue, dispatch_block_t block);
void dispatch_once(dispatch_once_t *predicate, dispatch_block_t block);
}
