// Cost of one export call: from a host thread (one hop to the main thread
// and back), against a bare synchronous hop to a waiting thread, and made on
// the main thread itself.
#include "FrameglassApi.h"
#include "HostThreadRun.h"
#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"
#include "dispatch/DispatchCallables.h"

#include <benchmark/benchmark.h>

#include <condition_variable>
#include <mutex>
#include <thread>

namespace {
const FrameglassApi *api;
NSWindow *window;

// A thread that waits for work and runs it while the caller waits: the
// least a synchronous hop can cost.
class WaitingThread {
public:
  WaitingThread() : thread_([this] { serve(); }) {}
  ~WaitingThread() {
    {
      std::lock_guard lock(mutex_);
      quit_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  void hop(void (*work)()) {
    std::unique_lock lock(mutex_);
    work_ = work;
    wake_.notify_all();
    done_.wait(lock, [&] { return work_ == nullptr; });
  }

private:
  void serve() {
    std::unique_lock lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return work_ != nullptr || quit_; });
      if (quit_)
        return;
      work_();
      work_ = nullptr;
      done_.notify_all();
    }
  }
  std::mutex mutex_;
  std::condition_variable wake_, done_;
  void (*work_)() = nullptr;
  bool quit_ = false;
  std::thread thread_;
};

void ExportCallFromHostThread(benchmark::State &state) {
  for (auto _ : state)
    benchmark::DoNotOptimize(api->setWindowContentMinSize(window->handle(), 320, 240));
}
BENCHMARK(ExportCallFromHostThread)->UseRealTime();

void BareSynchronousHop(benchmark::State &state) {
  WaitingThread waiting;
  for (auto _ : state)
    waiting.hop([] { benchmark::ClobberMemory(); });
}
BENCHMARK(BareSynchronousHop)->UseRealTime();

void ExportCallOnMainThread(benchmark::State &state) {
  platform::dispatchSync(dispatch_get_main_queue(), [&] {
    for (auto _ : state)
      benchmark::DoNotOptimize(api->setWindowContentMinSize(window->handle(), 320, 240));
  });
}
BENCHMARK(ExportCallOnMainThread)->UseRealTime();
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  auto mainWindow = alloc<NSWindow>()->initWithContentRect(
      NSMakeRect(100, 100, 800, 600), NSWindowStyleMaskTitled, NSBackingStoreBuffered, false);
  window = mainWindow.get();
  SharedLibrary library(FRAMEGLASS_LIBRARY);
  FrameglassApi bound(library);
  api = &bound;
  runBenchmarksFromHostThread();
  benchmark::Shutdown();
}
