// Cost of compositing the screen, as screenshots and animation frames do: a
// window with a shadow and a behind-window vibrancy view over another
// window, the whole screen at its backing scale and the area around the
// window at one pixel a point.
#include "appkit/NSApplication.h"
#include "appkit/NSColor.h"
#include "appkit/NSScreen.h"
#include "appkit/NSVisualEffectView.h"
#include "appkit/NSWindow.h"
#include "windowserver/WindowServer.h"

#include <benchmark/benchmark.h>

namespace {

constexpr NSWindowStyleMask kStyle = NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                     NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable;

// The windows, made once: the window server makes each shadow on the first
// composite that shows it, and the benchmarks measure the frames after.
struct Desk {
  std::shared_ptr<NSWindow> back, front;
  static Desk &shared();
};

Desk &Desk::shared() {
  static Desk desk = [] {
    NSApplication::sharedApplication();
    Desk made;
    made.back = alloc<NSWindow>()->initWithContentRect(NSMakeRect(200, 300, 700, 500), kStyle,
                                                       NSBackingStoreBuffered, false);
    made.back->setBackgroundColor(NSColor::colorWithSRGBRed(0.9, 0.3, 0.2, 1));
    made.back->orderFront(nullptr);
    made.front = alloc<NSWindow>()->initWithContentRect(NSMakeRect(500, 200, 960, 600), kStyle,
                                                        NSBackingStoreBuffered, false);
    auto sidebar = alloc<NSVisualEffectView>()->initWithFrame(NSMakeRect(0, 0, 240, 600));
    auto effect = objc_cast<NSVisualEffectView>(sidebar);
    effect->setBlendingMode(NSVisualEffectBlendingModeBehindWindow);
    effect->setMaterial(NSVisualEffectMaterialSidebar);
    made.front->contentView()->addSubview(sidebar);
    made.front->setOpaque(false);
    made.front->setBackgroundColor(NSColor::colorWithSRGBRed(1, 1, 1, 0.5));
    made.front->orderFront(nullptr);
    platform::compositeScreen(*NSScreen::mainScreen());
    return made;
  }();
  return desk;
}

void Screenshot(benchmark::State &state) {
  Desk::shared();
  auto screen = NSScreen::mainScreen();
  for (auto _ : state)
    benchmark::DoNotOptimize(platform::compositeScreen(*screen));
}
BENCHMARK(Screenshot)->Unit(benchmark::kMillisecond);

// The window moves a point each frame, so what lies behind its sidebar
// changes every time.
void AnimationFrame(benchmark::State &state) {
  auto &desk = Desk::shared();
  auto screen = NSScreen::mainScreen();
  const bool moving = state.range(0);
  NSRect frame = desk.front->frame();
  for (auto _ : state) {
    if (moving) {
      frame.origin.x += 1;
      desk.front->setFrame(frame, false);
    }
    benchmark::DoNotOptimize(
        platform::compositeScreen(*screen, CGRectInset(desk.front->frame(), -40, -40), 1));
  }
  // Back where it started, for the next run.
  frame.origin.x = 500;
  desk.front->setFrame(frame, false);
}
BENCHMARK(AnimationFrame)->Arg(0)->Arg(1)->ArgName("moving")->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
