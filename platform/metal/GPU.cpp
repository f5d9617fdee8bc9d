#include "metal/GPU.h"

#include "metal/MTLCommandBuffer.h"
#include "objc/AutoreleasePool.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

namespace platform::metal {

namespace {
// Far beyond any frame, even under a sanitizer: past it something waits for
// the waiter.
constexpr auto kIdleBound = std::chrono::seconds(120);

[[noreturn]] void fail(const char *caller, const char *why) {
  std::fprintf(stderr, "%s: %s\n", caller, why);
  std::abort();
}
} // namespace

// Under the lock.
void GPU::start() {
  if (threadId_ != std::thread::id{})
    return;
  std::thread worker([this] { run(); });
  threadId_ = worker.get_id();
  worker.detach();
}

void GPU::submit(std::shared_ptr<MTLCommandBuffer> buffer) {
  std::lock_guard lock(mutex_);
  start();
  queue_.push_back(std::move(buffer));
  work_.notify_one();
}

void GPU::perform(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  start();
  tasks_.push_back(std::move(task));
  work_.notify_one();
}

bool GPU::isGPUThread() const {
  std::lock_guard lock(mutex_);
  return std::this_thread::get_id() == threadId_;
}

void GPU::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    work_.wait(lock, [&] { return !tasks_.empty() || (!paused_ && !queue_.empty()); });
    std::function<void()> task;
    std::shared_ptr<MTLCommandBuffer> buffer;
    if (!tasks_.empty()) {
      task = std::move(tasks_.front());
      tasks_.pop_front();
    } else {
      buffer = std::move(queue_.front());
      queue_.pop_front();
    }
    busy_ = true;
    lock.unlock();
    {
      // As on a thread of the platform's own, what the handlers autorelease
      // goes with each piece of work; so does the work, before the GPU is
      // idle.
      platform::AutoreleaseScope pool;
      if (task)
        task();
      else
        buffer->runOnGPU();
      task = nullptr;
      buffer.reset();
    }
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

template <class Done>
void GPU::wait(std::unique_lock<std::mutex> &lock, const char *caller, Done done) {
  if (std::this_thread::get_id() == threadId_)
    fail(caller, "called on the GPU's own thread, which would wait for itself");
  if (!idle_.wait_for(lock, kIdleBound, done))
    fail(caller, "the GPU's work has not finished after 120 s: does a handler wait for the "
                 "thread that waits for the GPU?");
}

void GPU::waitUntilIdle(const char *caller) {
  std::unique_lock lock(mutex_);
  if (paused_ && !queue_.empty())
    fail(caller, "the GPU is paused with work committed (platform::testing::setGPUPaused)");
  wait(lock, caller, [&] { return !busy_ && tasks_.empty() && queue_.empty(); });
}

bool GPU::finishRunnableWork(const char *caller) {
  std::unique_lock lock(mutex_);
  auto done = [&] { return !busy_ && tasks_.empty() && (paused_ || queue_.empty()); };
  if (done())
    return false;
  wait(lock, caller, done);
  return true;
}

void GPU::setPaused(bool paused) {
  {
    std::lock_guard lock(mutex_);
    paused_ = paused;
  }
  work_.notify_all();
  idle_.notify_all();
}

} // namespace platform::metal
