// Frame time of the glow renderer on the stand-in's CPU rasterizer, by
// drawable size and by the number of threads the rasterizer may use.
#include "GlowRendererMessages.h"
#include "SharedLibrary.h"
#include "glow/QuorClamp.h"
#include "metal/MTLDevice.h"
#include "testing/MetalTesting.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

void GlowFrame(benchmark::State &state) {
  const auto width = static_cast<double>(state.range(0));
  const auto height = static_cast<double>(state.range(1));
  platform::testing::setRasterizerThreadCount(static_cast<unsigned>(state.range(2)));
  static const SharedLibrary library(FRAMEGLASS_LIBRARY);
  GlowRendererMessages renderer;
  auto layer = CAMetalLayer::layer();
  layer->setDevice(platform::MTLCreateSystemDefaultDevice());
  layer->setContentsScale(2);
  layer->setDrawableSize({width, height});
  const double colors[16] = {1, 0.3, 0.2, 1, 0.2, 1, 0.3, 1, 0.3, 0.2, 1, 1, 1, 1, 0.2, 1};
  auto options = QuorGlowOptionsMake(colors, 30, 1, 12, 1, 0.6, 1, true, 0, 0);
  QuorGlowGeometry geometry{CGRectMake(30, 30, width / 2 - 60, height / 2 - 60), 12, 1};
  double time = 0;
  for (auto _ : state) {
    renderer.renderLayer(layer, geometry, options, time);
    time += 1.0 / 60;
  }
  const double pixels = width * height * static_cast<double>(state.iterations());
  state.counters["Mpx/s"] = benchmark::Counter(pixels * 1e-6, benchmark::Counter::kIsRate);
  state.counters["Mpx/s/thread"] = benchmark::Counter(
      pixels * 1e-6 / static_cast<double>(platform::testing::rasterizerThreadCount()),
      benchmark::Counter::kIsRate);
}

void Sizes(benchmark::internal::Benchmark *b) {
  const long cores = std::max(1u, std::thread::hardware_concurrency());
  for (auto [w, h] : {std::pair{800L, 600L}, std::pair{1600L, 1200L}})
    for (long threads = 1; threads < cores; threads *= 2)
      b->Args({w, h, threads});
  b->Args({800, 600, cores})->Args({1600, 1200, cores});
}
BENCHMARK(GlowFrame)
    ->Apply(Sizes)
    ->ArgNames({"width", "height", "threads"})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
