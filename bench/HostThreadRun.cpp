#include "HostThreadRun.h"

#include "appkit/NSApplication.h"
#include "dispatch/dispatch.h"

#include <benchmark/benchmark.h>

#include <thread>

void runBenchmarksFromHostThread() {
  NSApplication::sharedApplication();
  std::thread host([] {
    benchmark::RunSpecifiedBenchmarks();
    dispatch_async(dispatch_get_main_queue(), [] { NSApp->stop(nullptr); });
  });
  NSApp->run();
  host.join();
}
