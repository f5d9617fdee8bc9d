// What a glowing window costs the main thread, for the product's geometry: a
// window of 1440 × 900 points at scale 2 with the main job's glow. How long
// one refresh of the glow view (encode and commit a frame) holds the main thread,
// and how long a host thread's call waits for the main thread while the glow
// animates, against the same call without a glow. Times in milliseconds.
#include "ButtonbridgeApi.h"
#include "FrameglassApi.h"
#include "HostThreadRun.h"
#include "WindowParts.h"
#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"
#include "dispatch/DispatchCallables.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSTimer.h"
#include "objc/Methods.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/MetalTesting.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
const FrameglassApi *frameglass;
const ButtonbridgeApi *buttonbridge;
std::shared_ptr<NSWindow> window;

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// The main job's glow, animated or still.
void glowOn(bool animated) {
  bool on = frameglass->setWindowGlow(window->handle(), true, 0.2, 0.85, 1, 1, 0.62, 0.35, 1, 1, 1,
                                      0.3, 0.62, 1, 1, 0.72, 0.22, 1, 36, 1, 16, 1.2, 0.7, 1.2,
                                      animated, 0.3, 0.3);
  if (!on)
    std::abort();
}

std::shared_ptr<NSView> glowView() {
  std::shared_ptr<NSView> view;
  platform::dispatchSync(dispatch_get_main_queue(), [&] {
    if (auto overlay = findGlowOverlay(*window))
      view = overlay->contentView();
  });
  if (!view)
    std::abort();
  return view;
}

int framesShown(const std::shared_ptr<NSView> &view) {
  std::shared_ptr<CAMetalLayer> metal;
  platform::dispatchSync(dispatch_get_main_queue(), [&] {
    if (auto overlay = view->window())
      metal = findMetalLayer(*overlay);
  });
  return metal ? platform::testing::lastPresentedPixels(*metal).presentCount : 0;
}

// Calls from a host thread now and then, as a runtime makes them, each timed
// from the call to its return; max is the longest wait.
void spacedHostCalls(benchmark::State &state) {
  double longest = 0;
  int call = 0;
  for (auto _ : state) {
    // Spread over a tick and a half, so the calls find the main thread at
    // every point of its frames.
    std::this_thread::sleep_for(std::chrono::microseconds(1000 + (call++ * 7919) % 24000));
    auto start = Clock::now();
    benchmark::DoNotOptimize(buttonbridge->traffic_lights_main_window_id());
    double waited = secondsSince(start);
    state.SetIterationTime(waited);
    longest = std::max(longest, waited);
  }
  state.counters["max"] = longest * 1e3;
}

void HostCallWithoutGlow(benchmark::State &state) { spacedHostCalls(state); }
BENCHMARK(HostCallWithoutGlow)->UseManualTime()->Iterations(200)->Unit(benchmark::kMillisecond);

// The main thread's share of one frame: the refresh of the glow's display
// link that draws a frame asked for, the frame before it finished. gpu is how long the frame then
// took to reach the screen. A count of frames, as the main thread's share may be tiny.
void GlowTickOnMainThread(benchmark::State &state) {
  glowOn(false);
  auto view = glowView();
  double gpu = 0;
  for (auto _ : state) {
    double held = 0;
    platform::dispatchSync(dispatch_get_main_queue(), [&] {
      auto start = Clock::now();
      platform::sendMessage(view->objcObject(), "requestFrame");
      for (auto &refresh : NSRunLoop::mainRunLoop()->scheduledTimers())
        refresh->fire();
      held = secondsSince(start);
    });
    state.SetIterationTime(held);
    auto start = Clock::now();
    platform::testing::waitForGPUIdle();
    gpu += secondsSince(start);
    // The frame's completion, queued by now, reaches the view.
    platform::dispatchSync(dispatch_get_main_queue(), [] {});
  }
  state.counters["gpu"] = benchmark::Counter(gpu * 1e3 / static_cast<double>(state.iterations()));
}
BENCHMARK(GlowTickOnMainThread)->UseManualTime()->Iterations(60)->Unit(benchmark::kMillisecond);

// The glow redraws itself from its timer meanwhile; frames/s is how many of
// its frames reached the screen.
void HostCallWhileGlowAnimates(benchmark::State &state) {
  glowOn(true);
  auto view = glowView();
  int before = framesShown(view);
  auto start = Clock::now();
  spacedHostCalls(state);
  state.counters["frames/s"] = (framesShown(view) - before) / secondsSince(start);
}
BENCHMARK(HostCallWhileGlowAnimates)
    ->UseManualTime()
    ->Iterations(200)
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char **argv) {
  benchmark::Initialize(&argc, argv);
  NSApplication::sharedApplication();
  window = alloc<NSWindow>()->initWithContentRect(
      NSMakeRect(144, 108, 1440, 900),
      NSWindowStyleMaskTitled | NSWindowStyleMaskClosable | NSWindowStyleMaskMiniaturizable |
          NSWindowStyleMaskResizable | NSWindowStyleMaskFullSizeContentView,
      NSBackingStoreBuffered, false);
  window->makeKeyAndOrderFront(nullptr);
  SharedLibrary frameglassLibrary(FRAMEGLASS_LIBRARY);
  SharedLibrary buttonbridgeLibrary(BUTTONBRIDGE_LIBRARY);
  FrameglassApi boundFrameglass(frameglassLibrary);
  ButtonbridgeApi boundButtonbridge(buttonbridgeLibrary);
  frameglass = &boundFrameglass;
  buttonbridge = &boundButtonbridge;
  runBenchmarksFromHostThread();
  // The frame in flight finishes before the process takes the rasterizer down.
  platform::testing::waitForGPUIdle();
  benchmark::Shutdown();
}
