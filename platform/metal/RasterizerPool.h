#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace platform::metal {

// The threads the rasterizer spreads a draw over: by default one for each
// CPU the process may run on, the calling thread being one of them.
class RasterizerPool {
public:
  static RasterizerPool &shared();
  ~RasterizerPool();

  // 0 selects one thread for each CPU the calling thread may run on.
  void setThreadCount(unsigned count);
  unsigned threadCount();

  // Runs task(0) .. task(tasks - 1) across the threads; returns when all are done.
  void run(int tasks, const std::function<void(int)> &task);

private:
  RasterizerPool();
  static unsigned allowedCpuCount();
  void start(unsigned count);
  void stop();
  void work();
  // Takes and runs tasks of the current job until none is left.
  void drain(std::unique_lock<std::mutex> &lock);

  std::mutex runMutex_;
  std::mutex mutex_;
  std::condition_variable wake_, finished_;
  std::vector<std::thread> workers_;
  const std::function<void(int)> *task_ = nullptr;
  int tasks_ = 0, next_ = 0, unfinished_ = 0;
  bool quit_ = false;
};

} // namespace platform::metal
