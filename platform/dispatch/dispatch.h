#pragma once

#include <cstdint>
#include <functional>

struct dispatch_queue_s;
using dispatch_queue_t = dispatch_queue_s *;
using dispatch_function_t = void (*)(void *);
using dispatch_block_t = std::function<void()>;
using dispatch_once_t = intptr_t;

dispatch_queue_t dispatch_get_main_queue();

// Runs work on the queue and returns once it has run. Nothing is allocated:
// the queue links a record on the caller's stack. Onto the main queue from
// the main thread this would deadlock on the platform, so it aborts.
void dispatch_sync_f(dispatch_queue_t queue, void *context, dispatch_function_t work);
void dispatch_async(dispatch_queue_t queue, dispatch_block_t block);
void dispatch_async_f(dispatch_queue_t queue, void *context, dispatch_function_t work);
void dispatch_once_f(dispatch_once_t *predicate, void *context, dispatch_function_t function);

// The block form, taking any callable by reference so that the caller's
// closure is what runs, without a copy onto the heap.
template <class Block> void dispatch_sync(dispatch_queue_t queue, Block &&block) {
  using Callable = std::remove_reference_t<Block>;
  dispatch_sync_f(queue, const_cast<void *>(static_cast<const void *>(&block)),
                  [](void *context) { (*static_cast<Callable *>(context))(); });
}

template <class Block> void dispatch_once(dispatch_once_t *predicate, Block &&block) {
  using Callable = std::remove_reference_t<Block>;
  dispatch_once_f(predicate, const_cast<void *>(static_cast<const void *>(&block)),
                  [](void *context) { (*static_cast<Callable *>(context))(); });
}
