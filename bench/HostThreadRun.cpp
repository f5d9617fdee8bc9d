#include "HostThreadRun.h"

#include "appkit/NSApplication.h"
#include "dispatch/DispatchCallables.h"

#include <benchmark/benchmark.h>

#include <thread>

void runBenchmarksFromHostThread() {
  NSApplication::sharedApplication();
  std::thread host([] {
    benchmark::RunSpecifiedBenchmarks();
    platform::dispatchAsync(dispatch_get_main_queue(), [] { platform::NSApp->stop(nullptr); });
  });
  platform::NSApp->run();
  host.join();
}
