// Cost of setting up many windows as a runtime does, one after the other:
// each made, with a web view, ordered front and the main queue run until
// idle (layout passes, occlusion reports) before the next, windows
// overlapping in a cascade over the screen.
#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"
#include "testing/PlatformTesting.h"
#include "webkit/WKWebView.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr NSWindowStyleMask kStyle = NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                     NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable;

void WindowSetup(benchmark::State &state) {
  auto count = static_cast<int>(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    platform::testing::reset();
    platform::testing::useManualTime();
    NSApplication::sharedApplication();
    std::vector<std::shared_ptr<NSWindow>> windows;
    windows.reserve(count);
    state.ResumeTiming();
    for (int i = 0; i < count; ++i) {
      NSRect frame = NSMakeRect(40 + (i * 13) % 900, 80 + (i * 7) % 500, 640, 400);
      auto window =
          alloc<NSWindow>()->initWithContentRect(frame, kStyle, NSBackingStoreBuffered, false);
      auto page = alloc<WKWebView>()->initWithFrame(NSMakeRect(0, 0, 640, 400));
      window->contentView()->addSubview(page);
      window->makeKeyAndOrderFront(nullptr);
      platform::testing::runUntilIdle();
      windows.push_back(window);
    }
    state.PauseTiming();
    for (auto &window : windows)
      window->close();
    windows.clear();
    platform::testing::runUntilIdle();
    state.ResumeTiming();
  }
  state.counters["windows"] = count;
}
BENCHMARK(WindowSetup)->Arg(100)->Arg(1000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
