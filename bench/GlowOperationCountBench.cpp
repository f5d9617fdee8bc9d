// Operations the glow's shader performs, counted by a build of it whose
// floats count what is done with them (bench/counting/metal_stdlib, found first on the include
// path): per pixel that takes the full path and per pixel the early test settles, and per frame at
// the product's geometry (a 1440 × 900 point parent at scale 2, padding 24), for the shader that
// hashed every lattice corner per pixel and for the shipped one, whose first pass hashes each
// lattice point once. Every fourth pixel of every fourth row is counted. The share of an Apple M1
// GPU assumes 2.6 TFLOPS of fp32, that is 1.3 T operations a second with a
// fused multiply-add as one operation, at 60 frames a second.
#include <metal_stdlib>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wattributes"
#pragma GCC diagnostic ignored "-Wunused-parameter"
namespace per_pixel_hash {
#include "PerPixelHashGlow.metal"
}
namespace shipped {
#include "glow.metal"
}
#pragma GCC diagnostic pop
#undef float
#undef vertex
#undef fragment
#undef kernel
#undef constant
#undef device

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kWidth = 2984, kHeight = 1904, kStride = 4;
constexpr double kM1OperationsPerSecond = 1.3e12, kFramesPerSecond = 60;
// The parent's frame less a 26 point corner, in the drawable's pixels.
constexpr int kCoverLeft = 104, kCoverRight = 2880, kCoverTop = 104, kCoverBottom = 1800;
// The early test's pass costs far fewer operations than this; the full path
// far more.
constexpr std::uint64_t kFullPathAtLeast = 400;

template <class Uniforms> Uniforms productUniforms() {
  Uniforms u;
  u.size = {kWidth, kHeight};
  u.innerOrigin = {48.0f, 48.0f};
  u.innerSize = {2888.0f, 1808.0f};
  u.radius = 24.0f;
  u.scale = 2.0f;
  u.intensity = 1.0f;
  u.activity = 0.6f;
  for (auto &time : u.times)
    time = 2.5f;
  return u;
}

struct Tally {
  std::uint64_t litPixels = 0, skippedPixels = 0, litOperations = 0, skippedOperations = 0;
  std::uint64_t ringLitPixels = 0, ringSkippedPixels = 0, ringOperations = 0, allOperations = 0;
};

template <class Shade> Tally countFrame(Shade shade) {
  Tally t;
  for (int y = kStride / 2; y < kHeight; y += kStride)
    for (int x = kStride / 2; x < kWidth; x += kStride) {
      metal::countedOperations = 0;
      shade(x, y);
      const std::uint64_t ops = metal::countedOperations;
      const bool lit = ops >= kFullPathAtLeast;
      (lit ? t.litPixels : t.skippedPixels) += 1;
      (lit ? t.litOperations : t.skippedOperations) += ops;
      t.allOperations += ops;
      if (x < kCoverLeft || x >= kCoverRight || y < kCoverTop || y >= kCoverBottom) {
        (lit ? t.ringLitPixels : t.ringSkippedPixels) += 1;
        t.ringOperations += ops;
      }
    }
  return t;
}

template <class VertexOut> VertexOut stageIn(int x, int y) {
  VertexOut in;
  in.position = {x + 0.5f, y + 0.5f, 0.0f, 1.0f};
  in.uv = {(x + 0.5f) / kWidth, 1.0f - (y + 0.5f) / kHeight};
  return in;
}

std::vector<metal::float4> colours() {
  return {{1.0f, 0.3f, 0.2f, 1.0f},
          {0.2f, 1.0f, 0.3f, 1.0f},
          {0.3f, 0.2f, 1.0f, 1.0f},
          {1.0f, 1.0f, 0.2f, 1.0f}};
}

void report(benchmark::State &state, const char *prefix, const Tally &t,
            std::uint64_t perFrame = 0) {
  const double sampled = static_cast<double>(kStride * kStride);
  auto name = [&](const char *what) { return std::string(prefix) + what; };
  state.counters[name("ops/lit px")] =
      static_cast<double>(t.litOperations) / static_cast<double>(t.litPixels);
  state.counters[name("ops/skipped px")] =
      static_cast<double>(t.skippedOperations) / static_cast<double>(t.skippedPixels);
  const double whole = static_cast<double>(t.allOperations) * sampled + perFrame;
  const double ring = static_cast<double>(t.ringOperations) * sampled + perFrame;
  state.counters[name("Gops/frame")] = whole * 1e-9;
  state.counters[name("M1 %")] = whole * kFramesPerSecond / kM1OperationsPerSecond * 100;
  state.counters[name("lit Mpx")] = static_cast<double>(t.litPixels) * sampled * 1e-6;
  if (perFrame) {
    state.counters[name("opaque Gops/frame")] = ring * 1e-9;
    state.counters[name("opaque M1 %")] = ring * kFramesPerSecond / kM1OperationsPerSecond * 100;
    state.counters[name("opaque shaded Mpx")] =
        static_cast<double>(t.ringLitPixels + t.ringSkippedPixels) * sampled * 1e-6;
    state.counters[name("first pass ops/frame")] = static_cast<double>(perFrame);
  }
}

void GlowOperations(benchmark::State &state) {
  for (auto _ : state) {
    const auto colors = colours();
    const auto before = productUniforms<per_pixel_hash::Uniforms>();
    Tally hashed = countFrame([&](int x, int y) {
      benchmark::DoNotOptimize(per_pixel_hash::quor_glow_fragment(
          stageIn<per_pixel_hash::VertexOut>(x, y), before, colors.data()));
    });

    const auto now = productUniforms<shipped::Uniforms>();
    std::vector<metal::CountedFloat> lattice(shipped::kLatticeFloats);
    metal::countedOperations = 0;
    for (int i = 0; i < shipped::kLatticeFloats; ++i)
      shipped::quor_glow_lattice(lattice.data(), now, static_cast<unsigned>(i));
    const std::uint64_t firstPass = metal::countedOperations;
    Tally looked = countFrame([&](int x, int y) {
      benchmark::DoNotOptimize(shipped::quor_glow_fragment(stageIn<shipped::VertexOut>(x, y), now,
                                                           colors.data(), lattice.data()));
    });
    report(state, "before ", hashed);
    report(state, "now ", looked, firstPass);
  }
}

BENCHMARK(GlowOperations)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
