// Frame time of the glow renderer on the stand-in's CPU rasterizer (encode,
// commit and the GPU's work until the frame is on screen), for the
// product's geometry: a parent window of 1440 × 900 points at contents
// scale 2, the overlay 2 points plus the padding larger all round. With the
// shader as shipped and with its early test switched off, on one thread and
// on every CPU the process may run on, behind a translucent parent and
// behind an opaque one (whose frame, less a corner of 26 points, hides
// what lies under it); then the throughput by thread count.
#include "GlowRendererMessages.h"
#include "SharedLibrary.h"
#include "glow/QuorClamp.h"
#include "metal/MTLDevice.h"
#include "testing/MetalTesting.h"

#include <benchmark/benchmark.h>

#include <sched.h>

#include <cstdlib>
#include <string>

namespace {

const char *rendererClass(bool earlyOut) {
  static const SharedLibrary library(FRAMEGLASS_LIBRARY);
  return earlyOut ? "QuorGlowRenderer" : glowRendererWithoutEarlyOut();
}

unsigned allowedCpus() {
  cpu_set_t allowed;
  return sched_getaffinity(0, sizeof allowed, &allowed) == 0 ? CPU_COUNT(&allowed) : 1;
}

// Arguments: padding in points, threads (0: one for each allowed CPU),
// whether the early test is on and whether the parent is opaque.
void GlowFrame(benchmark::State &state) {
  const double padding = static_cast<double>(state.range(0));
  platform::testing::setRasterizerThreadCount(static_cast<unsigned>(state.range(1)));
  platform::AutoreleaseScope pool;
  GlowRendererMessages renderer(rendererClass(state.range(2) != 0));
  const double scale = 2, outline = 2;
  const CGSize parent = {1440, 900};
  const CGSize overlay = {parent.width + 2 * (outline + padding),
                          parent.height + 2 * (outline + padding)};
  auto layer = CAMetalLayer::layer();
  layer->setDevice(platform::MTLCreateSystemDefaultDevice());
  layer->setContentsScale(scale);
  layer->setDrawableSize({overlay.width * scale, overlay.height * scale});
  const double colors[16] = {1, 0.3, 0.2, 1, 0.2, 1, 0.3, 1, 0.3, 0.2, 1, 1, 1, 1, 0.2, 1};
  auto options = QuorGlowOptionsMake(colors, padding, 1, 12, 1, 0.6, 1, true, 0, 0);
  QuorGlowGeometry geometry{
      CGRectMake(padding, padding, parent.width + 2 * outline, parent.height + 2 * outline),
      options.radius,
      options.scale,
      {}};
  if (state.range(3) != 0)
    geometry.covered = CGRectInset(
        CGRectMake(padding + outline, padding + outline, parent.width, parent.height), 26, 26);
  double time = 0;
  const auto before = platform::testing::fragmentCounts();
  for (auto _ : state) {
    renderer.renderLayer(layer, geometry, options, time);
    platform::testing::waitForGPUIdle();
    time += 1.0 / 60;
  }
  const auto after = platform::testing::fragmentCounts();
  const double threads = platform::testing::rasterizerThreadCount();
  const double pixels = static_cast<double>(after.rasterized - before.rasterized) * 1e-6;
  const double frames = static_cast<double>(state.iterations());
  state.counters["threads"] = threads;
  state.counters["shaded/frame"] =
      static_cast<double>(after.rasterized - before.rasterized) / frames;
  state.counters["full/frame"] = static_cast<double>((after.rasterized - before.rasterized) -
                                                     (after.settledEarly - before.settledEarly)) /
                                 frames;
  state.counters["skipped"] = static_cast<double>(after.settledEarly - before.settledEarly) /
                              static_cast<double>(after.rasterized - before.rasterized);
  state.counters["Mpx/s"] = benchmark::Counter(pixels, benchmark::Counter::kIsRate);
  state.counters["Mpx/s/thread"] =
      benchmark::Counter(pixels / threads, benchmark::Counter::kIsRate);
}

void Throughput(benchmark::internal::Benchmark *b) {
  const long cpus = allowedCpus();
  for (long threads = 1; threads < cpus; threads *= 2)
    b->Args({32, threads, 1, 0});
  b->Args({32, cpus, 1, 0});
}

BENCHMARK(GlowFrame)
    ->ArgsProduct({{24, 40}, {1, 0}, {1, 0}, {0, 1}})
    ->ArgNames({"padding", "threads", "earlyOut", "opaque"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(GlowFrame)
    ->Apply(Throughput)
    ->ArgNames({"padding", "threads", "earlyOut", "opaque"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
