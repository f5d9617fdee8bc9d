#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class MTLCommandBuffer;

namespace platform::metal {

// The device's one thread of its own: it runs committed command buffers one
// at a time in the order they were committed, so in commit order on every
// queue, while the committing thread goes on.
class GPU {
public:
  void submit(std::shared_ptr<MTLCommandBuffer> buffer);
  bool isGPUThread() const;
  // Work of the device's own beside the command buffers, such as building a
  // library: run on the same thread, before waiting buffers, also while
  // paused, which holds back command buffers only.
  void perform(std::function<void()> task);

  // Blocks until every buffer committed and every task given so far has
  // completed and its handlers have run. Aborts while paused with work waiting, on the GPU's
  // own thread, and when the work outlasts a generous real-time bound.
  void waitUntilIdle(const char *caller);
  // The same when the GPU can run what it holds; nothing while it is paused.
  // Whether there was anything to wait for.
  bool finishRunnableWork(const char *caller);

  // A paused GPU keeps what is committed, not yet scheduled, until resumed.
  void setPaused(bool paused);

private:
  void start();
  void run();
  template <class Done>
  void wait(std::unique_lock<std::mutex> &lock, const char *caller, Done done);

  mutable std::mutex mutex_;
  std::condition_variable work_, idle_;
  std::deque<std::shared_ptr<MTLCommandBuffer>> queue_;
  std::deque<std::function<void()>> tasks_;
  bool busy_ = false;
  bool paused_ = false;
  // The thread, started by the first commit, lives as long as the process.
  std::thread::id threadId_;
};

} // namespace platform::metal
