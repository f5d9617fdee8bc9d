// Cost of the button exports from a host thread: each is one hop to the main
// thread, plus a walk of the application's windows that grows with their
// number (the window sought is the last one created).
#include "ButtonbridgeApi.h"
#include "HostThreadRun.h"
#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"
#include "dispatch/DispatchCallables.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <thread>
#include <vector>

namespace {
const ButtonbridgeApi *api;
std::vector<std::shared_ptr<NSWindow>> windows;

// Runs on the host thread: grows the window list to count on the main thread
// and returns the number of the last window.
std::int32_t windowsUpTo(std::int64_t count) {
  std::int32_t last = 0;
  platform::dispatchSync(dispatch_get_main_queue(), [&] {
    while (static_cast<std::int64_t>(windows.size()) < count)
      windows.push_back(alloc<NSWindow>()->initWithContentRect(
          NSMakeRect(100, 100, 800, 600), NSWindowStyleMaskTitled, NSBackingStoreBuffered, false));
    last = static_cast<std::int32_t>(windows.back()->windowNumber());
  });
  return last;
}

void ApplyButton(benchmark::State &state) {
  std::int32_t id = windowsUpTo(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(
        api->traffic_lights_apply_button(id, NSWindowCloseButton, 0.5, 10, 0, 0.8));
}
BENCHMARK(ApplyButton)->Arg(1)->Arg(16)->Arg(256)->UseRealTime();

void SetButtonEnabled(benchmark::State &state) {
  std::int32_t id = windowsUpTo(state.range(0));
  for (auto _ : state)
    benchmark::DoNotOptimize(api->traffic_lights_set_button_enabled(id, NSWindowZoomButton, 1));
}
BENCHMARK(SetButtonEnabled)->Arg(1)->Arg(256)->UseRealTime();

void MainWindowId(benchmark::State &state) {
  windowsUpTo(1);
  for (auto _ : state)
    benchmark::DoNotOptimize(api->traffic_lights_main_window_id());
}
BENCHMARK(MainWindowId)->UseRealTime();
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  SharedLibrary library(BUTTONBRIDGE_LIBRARY);
  ButtonbridgeApi bound(library);
  api = &bound;
  runBenchmarksFromHostThread();
  windows.clear();
  benchmark::Shutdown();
}
