#include "dispatch/MainQueue.h"

#include "objc/AutoreleasePool.h"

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
  arrived_.notify_all();
}

void MainQueue::submitAndWait(Item &item) {
  submit(item);
  std::unique_lock lock(mutex_);
  finished_.wait(lock, [&] { return item.done; });
}

MainQueue::Item *MainQueue::takeAll() {
  std::lock_guard lock(mutex_);
  Item *items = head_;
  head_ = tail_ = nullptr;
  return items;
}

std::size_t MainQueue::drain() {
  std::size_t ran = 0;
  for (Item *item = takeAll(); item;) {
    // Read everything needed before finishing: a synchronous record dies
    // with its caller's frame once done is seen.
    Item *next = item->next;
    {
      // What the work autoreleased goes before its caller is let go.
      AutoreleaseScope pool;
      item->work(item->context);
    }
    if (item->dispose) {
      item->dispose(item);
      item = next;
      ++ran;
      continue;
    }
    {
      std::lock_guard lock(mutex_);
      item->done = true;
    }
    finished_.notify_all();
    item = next;
    ++ran;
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
  arrived_.notify_all();
}

void MainQueue::reset() {
  std::lock_guard lock(mutex_);
  woken_ = false;
}

} // namespace platform
