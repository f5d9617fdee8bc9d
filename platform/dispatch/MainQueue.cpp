#include "dispatch/MainQueue.h"

#include <chrono>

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
// A synchronous record and its caller's wait. The main thread sets done and
// notifies while holding the record's own mutex, so the caller, who must take
// that mutex to see done, cannot return and free the record before the main
// thread has let go of it.
struct WaitingItem : MainQueue::Item {
  std::mutex mutex;
  std::condition_variable finished;
  bool done = false;
};

void finishWaiting(MainQueue::Item *item) {
  auto *waiting = static_cast<WaitingItem *>(item);
  std::lock_guard lock(waiting->mutex);
  waiting->done = true;
  waiting->finished.notify_one();
}
} // namespace

void MainQueue::submitAndWait(void *context, dispatch_function_t work) {
  WaitingItem item;
  item.context = context;
  item.work = work;
  item.finish = finishWaiting;
  submit(item);
  std::unique_lock lock(item.mutex);
  item.finished.wait(lock, [&] { return item.done; });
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
    item->work(item->context);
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
