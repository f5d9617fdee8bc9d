#include "metal/Rasterizer.h"

#include "metal/RasterizerPool.h"
#include "metal/RowStore.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

namespace platform::metal {
namespace {

using Vertex = std::vector<float>;

// The part of a polygon where plane(vertex) >= 0.
std::vector<Vertex> clip(const std::vector<Vertex> &polygon, int position, int axis, float sign,
                         float offset) {
  // axis 2 with sign 1: z >= 0; with sign -1 and offset 1: z <= w.
  auto distance = [&](const Vertex &v) {
    return sign * v[position + axis] + offset * v[position + 3];
  };
  std::vector<Vertex> out;
  for (size_t i = 0; i < polygon.size(); ++i) {
    const Vertex &a = polygon[i], &b = polygon[(i + 1) % polygon.size()];
    float da = distance(a), db = distance(b);
    if (da >= 0)
      out.push_back(a);
    if ((da >= 0) != (db >= 0)) {
      float t = da / (da - db);
      Vertex v(a.size());
      for (size_t k = 0; k < a.size(); ++k)
        v[k] = a[k] + (b[k] - a[k]) * t;
      out.push_back(std::move(v));
    }
  }
  return out;
}

// Settled pixels between two stretches that the rest of the function runs
// over anyway (their results kept): a few more pixels in one long
// vectorised loop cost less than starting another.
constexpr int kLongestShadedGap = 32;
// Stretches are made a whole number of this many pixels long where the row
// allows, so that no pixel falls to a vectorised loop's scalar remainder,
// where each costs about as much as a vector of them.
constexpr int kStretchGranule = 16;

// Runs the rest of the function over pixels begin up to end of the row,
// keeping the early test's results for those in the stretch it settled.
void shadeStretch(const metal_fragment_row &row, metal_fragment_entry rest, int begin, int end,
                  const void *const *buffers, float *shaded, const unsigned char *settled,
                  std::vector<std::pair<int, std::array<float, 4>>> &kept) {
  kept.clear();
  for (int i = begin; i < end; ++i)
    if (settled[i])
      kept.push_back({i, {shaded[4 * i], shaded[4 * i + 1], shaded[4 * i + 2], shaded[4 * i + 3]}});
  rest(&row, begin, end, buffers, shaded);
  for (auto &[i, result] : kept)
    std::copy(result.begin(), result.end(), shaded + 4 * i);
}

// Shades the row's pixels from begin up to end into shaded. With an early
// test, the test first runs for all of them, then the rest of the function
// for the stretches of pixels it did not settle. Returns how many pixels the
// test settled outside those stretches.
int shadeRow(const metal_fragment_row &row, int begin, int end, const MTLFunction &fragment,
             const void *const *buffers, float *shaded, unsigned char *settled,
             std::vector<std::pair<int, std::array<float, 4>>> &kept) {
  const auto entry = reinterpret_cast<metal_fragment_entry>(fragment.entry());
  const auto earlyTest = fragment.info().earlyTest;
  if (!earlyTest) {
    entry(&row, begin, end, buffers, shaded);
    return 0;
  }
  earlyTest(&row, begin, end, buffers, shaded, settled);
  const unsigned char *const stop = settled + end;
  auto next = [stop](const unsigned char *from, unsigned char value) {
    auto *found = static_cast<const unsigned char *>(std::memchr(from, value, stop - from));
    return found ? found : stop;
  };
  int shadedUpTo = begin, shadedPixels = 0;
  for (const unsigned char *at = next(settled + begin, 0); at != stop;) {
    const unsigned char *last = next(at, 1);
    for (const unsigned char *after = next(last, 0);
         after != stop && after - last <= kLongestShadedGap; after = next(last, 0))
      last = next(after, 1);
    const int from = static_cast<int>(at - settled), to = static_cast<int>(last - settled);
    const int length = (to - from + kStretchGranule - 1) / kStretchGranule * kStretchGranule;
    const int shadedEnd = std::min(end, from + length);
    const int shadedBegin = std::max(begin, shadedEnd - length);
    shadeStretch(row, entry, shadedBegin, shadedEnd, buffers, shaded, settled, kept);
    shadedPixels += std::max(0, shadedEnd - std::max(shadedBegin, shadedUpTo));
    shadedUpTo = std::max(shadedUpTo, shadedEnd);
    at = next(last, 0);
  }
  return end - begin - shadedPixels;
}

// One thread's rows of shaded pixels and their blending, kept from draw to
// draw: a frame allocates nothing and touches no fresh pages.
struct RowScratch {
  std::vector<float> shaded;
  std::vector<unsigned char> settled;
  // Settled results inside a stretch, while the rest of the function runs.
  std::vector<std::pair<int, std::array<float, 4>>> kept;
  BlendRows blend{0};

  static RowScratch &ofThisThread(size_t pixels) {
    thread_local RowScratch scratch;
    if (scratch.settled.size() < pixels) {
      scratch.shaded.resize(pixels * 4);
      scratch.settled.resize(pixels);
      scratch.blend = BlendRows(pixels);
    }
    return scratch;
  }
};

struct WindowVertex {
  double x, y;
  // Every stage float divided by w, then 1/w.
  std::vector<double> perspective;
};

struct Edge {
  double ax, ay, dx, dy;
  bool owned; // top or left edge: pixel centres exactly on it are covered
  double at(double px, double py) const { return dx * (py - ay) - dy * (px - ax); }
  bool covers(double px, double py) const {
    double e = at(px, py);
    return e > 0 || (e == 0 && owned);
  }
};

Edge makeEdge(const WindowVertex &a, const WindowVertex &b) {
  double dx = b.x - a.x, dy = b.y - a.y;
  return {a.x, a.y, dx, dy, dy < 0 || (dy == 0 && dx > 0)};
}

// Returns the counts of the pixels it covered.
testing::FragmentCounts drawTriangle(MTLTexture &target, const MTLRenderPipelineState &pipeline,
                                     const void *const *fragmentBuffers, MTLScissorRect scissor,
                                     std::array<WindowVertex, 3> v) {
  double area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
  if (area == 0 || !std::isfinite(area))
    return {};
  // No culling: both windings are drawn, turned to one orientation here.
  if (area < 0) {
    std::swap(v[1], v[2]);
    area = -area;
  }
  // Edge k lies opposite vertex k; its function over the area is the
  // vertex's barycentric weight.
  const std::array<Edge, 3> edges = {makeEdge(v[1], v[2]), makeEdge(v[2], v[0]),
                                     makeEdge(v[0], v[1])};
  const int width = static_cast<int>(target.width()), height = static_cast<int>(target.height());
  auto range = [](double lo, double hi, int size) {
    int first = static_cast<int>(std::max(0.0, std::ceil(std::max(lo, -1.0) - 0.5)));
    int last = static_cast<int>(std::min(size - 1.0, std::floor(std::min(hi, size + 1.0) - 0.5)));
    return std::pair{first, last};
  };
  // Plain names rather than structured bindings, which clang 14's lambdas
  // cannot capture.
  const auto columns =
      range(std::min({v[0].x, v[1].x, v[2].x}), std::max({v[0].x, v[1].x, v[2].x}), width);
  const auto lines =
      range(std::min({v[0].y, v[1].y, v[2].y}), std::max({v[0].y, v[1].y, v[2].y}), height);
  const int x0 = columns.first, x1 = columns.second;
  // The scissor limits the rows and the pixels shaded in each; a row's
  // values still start from its first covered pixel, as they would without it.
  const int y0 = std::max(lines.first, static_cast<int>(scissor.y));
  const int y1 = std::min(lines.second, static_cast<int>(scissor.y + scissor.height) - 1);
  const int scissorBegin = static_cast<int>(scissor.x);
  const int scissorEnd = static_cast<int>(scissor.x + scissor.width);
  if (x0 > x1 || y0 > y1)
    return {};

  const size_t values = v[0].perspective.size();
  const int rows = y1 - y0 + 1;
  const int rowsPerTask =
      std::max(1, rows / static_cast<int>(RasterizerPool::shared().threadCount() * 8));
  const int tasks = (rows + rowsPerTask - 1) / rowsPerTask;
  std::atomic<std::uint64_t> rasterized{0}, settledEarly{0};
  RasterizerPool::shared().run(tasks, [&](int task) {
    RowScratch &scratch = RowScratch::ofThisThread(static_cast<size_t>(x1 - x0 + 1));
    testing::FragmentCounts counts;
    std::vector<float> start(values), step(values);
    int rowEnd = std::min(y1, y0 + (task + 1) * rowsPerTask - 1);
    for (int y = y0 + task * rowsPerTask; y <= rowEnd; ++y) {
      double py = y + 0.5;
      auto covered = [&](int x) {
        return edges[0].covers(x + 0.5, py) && edges[1].covers(x + 0.5, py) &&
               edges[2].covers(x + 0.5, py);
      };
      int first = x0, last = x1;
      while (first <= x1 && !covered(first))
        ++first;
      if (first > x1)
        continue;
      while (!covered(last))
        --last;
      double px = first + 0.5;
      for (size_t j = 0; j < values; ++j) {
        double s = 0, d = 0;
        for (int k = 0; k < 3; ++k) {
          s += edges[k].at(px, py) / area * v[k].perspective[j];
          d += -edges[k].dy / area * v[k].perspective[j];
        }
        start[j] = static_cast<float>(s);
        step[j] = static_cast<float>(d);
      }
      metal_fragment_row row{last - first + 1, static_cast<float>(px), static_cast<float>(py),
                             start.data(), step.data()};
      const int begin = std::max(first, scissorBegin) - first;
      const int end = std::min(last + 1, scissorEnd) - first;
      if (begin >= end)
        continue;
      counts.rasterized += static_cast<std::uint64_t>(end - begin);
      counts.settledEarly += static_cast<std::uint64_t>(
          shadeRow(row, begin, end, pipeline.fragmentFunction(), fragmentBuffers,
                   scratch.shaded.data(), scratch.settled.data(), scratch.kept));
      storeRow(pipeline.blendState(), scratch.shaded.data() + 4 * begin, end - begin,
               target.bytes().data() + (static_cast<size_t>(y) * width + first + begin) * 4,
               scratch.blend);
    }
    rasterized += counts.rasterized;
    settledEarly += counts.settledEarly;
  });
  return {rasterized.load(), settledEarly.load()};
}

} // namespace

void clearTexture(MTLTexture &target, MTLClearColor color) {
  const std::uint8_t pixel[4] = {
      toUnorm8(static_cast<float>(color.blue)), toUnorm8(static_cast<float>(color.green)),
      toUnorm8(static_cast<float>(color.red)), toUnorm8(static_cast<float>(color.alpha))};
  const bool oneByte =
      std::all_of(pixel, pixel + 4, [&](std::uint8_t byte) { return byte == pixel[0]; });
  // Spread over the rasterizer's threads like a draw: a large clear costs as
  // much as a fair part of one.
  auto &bytes = target.bytes();
  const size_t pixels = bytes.size() / 4;
  const size_t perTask =
      std::max<size_t>(16384, pixels / (RasterizerPool::shared().threadCount() * 4));
  const int tasks = static_cast<int>((pixels + perTask - 1) / perTask);
  RasterizerPool::shared().run(tasks, [&](int task) {
    std::uint8_t *begin = bytes.data() + static_cast<size_t>(task) * perTask * 4;
    std::uint8_t *end = bytes.data() + std::min(pixels, (task + 1) * perTask) * 4;
    if (oneByte) {
      std::memset(begin, pixel[0], static_cast<size_t>(end - begin));
      return;
    }
    for (std::uint8_t *p = begin; p != end; p += 4)
      std::copy(pixel, pixel + 4, p);
  });
}

testing::FragmentCounts rasterizeTriangles(MTLTexture &target,
                                           const MTLRenderPipelineState &pipeline,
                                           const void *const *fragmentBuffers,
                                           MTLScissorRect scissor, NSUInteger vertexStart,
                                           NSUInteger vertexCount) {
  testing::FragmentCounts counts;
  const auto &vertexInfo = pipeline.vertexFunction().info();
  const auto vertexEntry = reinterpret_cast<metal_vertex_entry>(pipeline.vertexFunction().entry());
  const int position = vertexInfo.positionFloat;
  const void *const noBuffers[31] = {};
  const double width = static_cast<double>(target.width());
  const double height = static_cast<double>(target.height());
  for (NSUInteger first = 0; first + 3 <= vertexCount; first += 3) {
    std::vector<Vertex> polygon;
    for (NSUInteger i = 0; i < 3; ++i) {
      Vertex out(vertexInfo.stageFloats);
      vertexEntry(static_cast<unsigned>(vertexStart + first + i), noBuffers, out.data());
      polygon.push_back(std::move(out));
    }
    polygon = clip(polygon, position, 2, 1, 0);
    polygon = clip(polygon, position, 2, -1, 1);
    // After clipping w >= z >= 0; a polygon touching w = 0 has no area on screen.
    bool visible = !polygon.empty();
    for (auto &p : polygon)
      visible = visible && p[position + 3] > 0;
    if (!visible)
      continue;
    std::vector<WindowVertex> window;
    for (auto &p : polygon) {
      double w = p[position + 3];
      WindowVertex wv{
          (p[position] / w * 0.5 + 0.5) * width, (0.5 - p[position + 1] / w * 0.5) * height, {}};
      for (float value : p)
        wv.perspective.push_back(value / w);
      wv.perspective.push_back(1 / w);
      window.push_back(std::move(wv));
    }
    for (size_t i = 1; i + 1 < window.size(); ++i) {
      auto drawn = drawTriangle(target, pipeline, fragmentBuffers, scissor,
                                {window[0], window[i], window[i + 1]});
      counts.rasterized += drawn.rasterized;
      counts.settledEarly += drawn.settledEarly;
    }
  }
  return counts;
}

} // namespace platform::metal
