#include "dispatch/MainQueue.h"

#include "objc/AutoreleasePool.h"

#include <chrono>
#include <semaphore.h>

namespace platform {

void MainQueue::submit(Item &item) {
  {
    std::lock_guard lock(mutex_);
    item.next = nullptr;
    if (tail_)
      tail_->next = &item;
    else
      head_ = &item;
    tail_ = &item;
  }
  arrived_.notify_one();
}

namespace {
// A synchronous record and its caller's wait: a semaphore of its own. The
// caller may destroy it as soon as its wait returns, even while the main
// thread's post is still returning (the C library's post reads nothing of it
// once the count is raised), so the main thread never holds the caller back.
struct WaitingItem : MainQueue::Item {
  sem_t finished;
};

void finishWaiting(MainQueue::Item *item) { sem_post(&static_cast<WaitingItem *>(item)->finished); }
} // namespace

void MainQueue::submitAndWait(void *context, dispatch_function_t work) {
  WaitingItem item;
  item.context = context;
  item.work = work;
  item.finish = finishWaiting;
  sem_init(&item.finished, 0, 0);
  submit(item);
  while (sem_wait(&item.finished) != 0) {
    // Interrupted by a signal: wait on.
  }
  sem_destroy(&item.finished);
}

MainQueue::Item *MainQueue::takeAll() {
  std::lock_guard lock(mutex_);
  Item *items = head_;
  head_ = tail_ = nullptr;
  return items;
}

std::size_t MainQueue::drain() {
  std::size_t ran = 0;
  for (Item *item = takeAll(); item; ++ran) {
    // Read before finishing: a finished record may be gone at once.
    Item *next = item->next;
    {
      // What the work autoreleased goes before its caller is let go.
      AutoreleaseScope pool;
      clientCallout(item->work, item->context);
    }
    item->finish(item);
    item = next;
  }
  return ran;
}

bool MainQueue::isEmpty() {
  std::lock_guard lock(mutex_);
  return head_ == nullptr;
}

bool MainQueue::waitForWork(double seconds) {
  std::unique_lock lock(mutex_);
  auto ready = [&] { return head_ != nullptr || woken_; };
  bool arrived = seconds < 0
                     ? (arrived_.wait(lock, ready), true)
                     : arrived_.wait_for(lock, std::chrono::duration<double>(seconds), ready);
  woken_ = false;
  return arrived;
}

bool MainQueue::waitForWake(double seconds) {
  std::unique_lock lock(mutex_);
  auto woken = [&] { return woken_; };
  bool arrived = seconds < 0
                     ? (arrived_.wait(lock, woken), true)
                     : arrived_.wait_for(lock, std::chrono::duration<double>(seconds), woken);
  woken_ = false;
  return arrived;
}

void MainQueue::wake() {
  {
    std::lock_guard lock(mutex_);
    woken_ = true;
  }
  arrived_.notify_one();
}

void MainQueue::reset() {
  std::lock_guard lock(mutex_);
  woken_ = false;
}

} // namespace platform
