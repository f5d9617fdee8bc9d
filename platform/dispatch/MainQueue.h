#pragma once

#include "dispatch/dispatch.h"

#include <condition_variable>
#include <cstddef>
#include <mutex>

namespace platform {

// Runs a client's work as the platform's dispatch does: an exception that
// escapes the work ends the process there, with the uncaught exception's
// report, instead of unwinding through the queue.
inline void clientCallout(dispatch_function_t work, void *context) noexcept { work(context); }

// The main queue: a FIFO of work records that the main run loop drains.
// Synchronous records live on their callers' stacks, each with the wait of
// its own caller, so that a finished record wakes only the thread waiting
// for it; asynchronous ones are heap records that delete themselves once run.
class MainQueue {
public:
  struct Item {
    void *context = nullptr;
    dispatch_function_t work = nullptr;
    Item *next = nullptr;
    // Runs on the main thread once the work has run; the record may be gone
    // when it returns.
    void (*finish)(Item *) = nullptr;
  };

  // Runs work on the main thread and returns once it has run.
  void submitAndWait(void *context, dispatch_function_t work);
  // Queues a record whose finish disposes of it.
  void submit(Item &item);
  // Runs what was queued when the call began; returns how many ran.
  std::size_t drain();
  bool isEmpty();
  // Waits until work arrives or the run loop is woken; false on timeout.
  bool waitForWork(double seconds);
  // Waits until the run loop is woken, whatever is queued meanwhile (a mode
  // that does not drain the queue); false on timeout.
  bool waitForWake(double seconds);
  void wake();
  void reset();

private:
  Item *takeAll();

  std::mutex mutex_;
  std::condition_variable arrived_;
  Item *head_ = nullptr;
  Item *tail_ = nullptr;
  bool woken_ = false;
};

} // namespace platform
