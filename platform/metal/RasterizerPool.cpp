#include "metal/RasterizerPool.h"

#include <algorithm>
#include <sched.h>

namespace platform::metal {

RasterizerPool &RasterizerPool::shared() {
  static RasterizerPool pool;
  return pool;
}

RasterizerPool::RasterizerPool() { start(0); }

RasterizerPool::~RasterizerPool() { stop(); }

void RasterizerPool::setThreadCount(unsigned count) {
  std::lock_guard run(runMutex_);
  stop();
  start(count);
}

unsigned RasterizerPool::threadCount() {
  std::lock_guard run(runMutex_);
  return static_cast<unsigned>(workers_.size()) + 1;
}

// The CPUs the calling thread may run on, which taskset and cpusets narrow;
// the machine's count where the set cannot be read.
unsigned RasterizerPool::allowedCpuCount() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) == 0)
    return std::max(1, CPU_COUNT(&allowed));
  return std::max(1u, std::thread::hardware_concurrency());
}

void RasterizerPool::start(unsigned count) {
  if (count == 0)
    count = allowedCpuCount();
  quit_ = false;
  for (unsigned i = 1; i < count; ++i)
    workers_.emplace_back([this] { work(); });
}

void RasterizerPool::stop() {
  {
    std::lock_guard lock(mutex_);
    quit_ = true;
  }
  wake_.notify_all();
  for (auto &worker : workers_)
    worker.join();
  workers_.clear();
}

void RasterizerPool::drain(std::unique_lock<std::mutex> &lock) {
  while (next_ < tasks_) {
    int index = next_++;
    const auto *task = task_;
    lock.unlock();
    (*task)(index);
    lock.lock();
    if (--unfinished_ == 0)
      finished_.notify_all();
  }
}

void RasterizerPool::work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return quit_ || next_ < tasks_; });
    if (quit_)
      return;
    drain(lock);
  }
}

void RasterizerPool::run(int tasks, const std::function<void(int)> &task) {
  if (tasks <= 0)
    return;
  std::lock_guard run(runMutex_);
  std::unique_lock lock(mutex_);
  task_ = &task;
  tasks_ = tasks;
  next_ = 0;
  unfinished_ = tasks;
  wake_.notify_all();
  drain(lock);
  finished_.wait(lock, [&] { return unfinished_ == 0; });
  task_ = nullptr;
  tasks_ = next_ = 0;
}

} // namespace platform::metal
