#include "dispatch/dispatch.h"

#include "ProcessState.h"
#include "foundation/NSThread.h"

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

struct AsyncItem : platform::MainQueue::Item {
  dispatch_block_t block;
};
} // namespace

dispatch_queue_t dispatch_get_main_queue() { return &mainQueueTag; }

void dispatch_sync_f(dispatch_queue_t queue, void *context, dispatch_function_t work) {
  requireMainQueue(queue, "dispatch_sync");
  if (NSThread::isMainThread()) {
    std::fprintf(stderr, "dispatch: dispatch_sync onto the main queue from the main "
                         "thread would deadlock; aborting\n");
    std::abort();
  }
  platform::state().mainQueue.submitAndWait(context, work);
}

void dispatch_async(dispatch_queue_t queue, dispatch_block_t block) {
  requireMainQueue(queue, "dispatch_async");
  auto *item = new AsyncItem;
  item->block = std::move(block);
  item->context = item;
  item->work = [](void *context) { static_cast<AsyncItem *>(context)->block(); };
  item->finish = [](platform::MainQueue::Item *done) { delete static_cast<AsyncItem *>(done); };
  platform::state().mainQueue.submit(*item);
}

void dispatch_once_f(dispatch_once_t *predicate, void *context, dispatch_function_t function) {
  // Recursive so that a once-block may run another once-block.
  static std::recursive_mutex onceMutex;
  std::lock_guard lock(onceMutex);
  if (*predicate == 0) {
    function(context);
    *predicate = ~dispatch_once_t(0);
  }
}
