#include "dispatch/dispatch.h"

#include "Block.h"
#include "ProcessState.h"
#include "dispatch/DispatchCallables.h"
#include "foundation/NSThread.h"
#include "objc/BlockLayout.h"

#include <cstdio>
#include <cstdlib>
#include <mutex>

struct dispatch_queue_s {};

namespace {
dispatch_queue_s mainQueueTag;

void requireMainQueue(dispatch_queue_t queue, const char *call) {
  if (queue != &mainQueueTag) {
    std::fprintf(stderr, "dispatch: %s supports only the main queue\n", call);
    std::abort();
  }
}

void requireBlock(dispatch_block_t block, const char *call) {
  if (!block) {
    std::fprintf(stderr, "dispatch: %s called with a NULL block\n", call);
    std::abort();
  }
}

platform::BlockLiteral *literalOf(const void *block) {
  return static_cast<platform::BlockLiteral *>(const_cast<void *>(block));
}

void invokeBlock(void *block) {
  auto *literal = literalOf(block);
  reinterpret_cast<void (*)(platform::BlockLiteral *)>(literal->invoke)(literal);
}

struct AsyncItem : platform::MainQueue::Item {
  std::function<void()> task;
};

// Records of dispatch_async_f, kept for reuse once run, as the platform
// keeps its continuations: a steady stream of them allocates nothing.
struct RecycledItems {
  std::mutex mutex;
  platform::MainQueue::Item *free = nullptr;
};

RecycledItems &recycled() {
  static auto *const items = new RecycledItems;
  return *items;
}

platform::MainQueue::Item *takeRecycledItem() {
  auto &items = recycled();
  {
    std::lock_guard lock(items.mutex);
    if (platform::MainQueue::Item *item = items.free) {
      items.free = item->next;
      return item;
    }
  }
  return new platform::MainQueue::Item;
}

void recycleItem(platform::MainQueue::Item *item) {
  auto &items = recycled();
  std::lock_guard lock(items.mutex);
  item->next = items.free;
  items.free = item;
}

// In manual time the GPU's work takes none of the clock: what it was given
// has run, and what its handlers queue is on the main queue, before anything
// another thread queues after giving it.
void letTheGPUFinish() {
  auto &s = platform::state();
  if (s.clock.isManual() && !s.metal.gpu.isGPUThread())
    s.metal.gpu.finishRunnableWork("dispatch onto the main queue");
}
} // namespace

namespace platform {

void dispatchAsync(dispatch_queue_t queue, std::function<void()> work) {
  requireMainQueue(queue, "dispatch_async");
  auto *item = new AsyncItem;
  item->task = std::move(work);
  item->context = item;
  item->work = [](void *context) { static_cast<AsyncItem *>(context)->task(); };
  item->finish = [](MainQueue::Item *done) { delete static_cast<AsyncItem *>(done); };
  letTheGPUFinish();
  state().mainQueue.submit(*item);
}

} // namespace platform

extern "C" {

dispatch_queue_t dispatch_get_main_queue(void) { return &mainQueueTag; }

void dispatch_sync_f(dispatch_queue_t queue, void *context, dispatch_function_t work) {
  requireMainQueue(queue, "dispatch_sync");
  if (NSThread::isMainThread()) {
    std::fprintf(stderr, "dispatch: dispatch_sync onto the main queue from the main "
                         "thread would deadlock; aborting\n");
    std::abort();
  }
  letTheGPUFinish();
  platform::state().mainQueue.submitAndWait(context, work);
}

void dispatch_async_f(dispatch_queue_t queue, void *context, dispatch_function_t work) {
  requireMainQueue(queue, "dispatch_async_f");
  platform::MainQueue::Item *item = takeRecycledItem();
  item->context = context;
  item->work = work;
  item->finish = recycleItem;
  letTheGPUFinish();
  platform::state().mainQueue.submit(*item);
}

void dispatch_once_f(dispatch_once_t *predicate, void *context, dispatch_function_t function) {
  // Recursive so that a once-block may run another once-block.
  static std::recursive_mutex onceMutex;
  std::lock_guard lock(onceMutex);
  if (*predicate == 0) {
    platform::clientCallout(function, context);
    *predicate = ~dispatch_once_t(0);
  }
}

void dispatch_async(dispatch_queue_t queue, dispatch_block_t block) {
  requireBlock(block, "dispatch_async");
  void *copy = _Block_copy(block);
  platform::dispatchAsync(queue, [copy] {
    invokeBlock(copy);
    _Block_release(copy);
  });
}

void dispatch_sync(dispatch_queue_t queue, dispatch_block_t block) {
  requireBlock(block, "dispatch_sync");
  dispatch_sync_f(queue, block, &invokeBlock);
}

void dispatch_once(dispatch_once_t *predicate, dispatch_block_t block) {
  requireBlock(block, "dispatch_once");
  dispatch_once_f(predicate, block, &invokeBlock);
}
}
