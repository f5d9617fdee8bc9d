#include "metal/Rasterizer.h"

#include "metal/RasterizerPool.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace platform::metal {
namespace {

using Vertex = std::vector<float>;

// A unorm target saturates what it is given; NaN stores as 0.
float saturate(double v) { return v > 0 ? (v < 1 ? static_cast<float>(v) : 1.0f) : 0.0f; }
// Rounds half away from zero, as lround would: v · 255 + 0.5 is exact in
// double for every float v in [0, 1], so truncating it is rounding.
std::uint8_t toUnorm8(float v) {
  return static_cast<std::uint8_t>(static_cast<double>(saturate(v)) * 255.0 + 0.5);
}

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

// Scratch rows of one task's blending, one float per channel of each pixel
// (source and destination) or per pixel (the factors of one channel).
struct BlendRows {
  explicit BlendRows(size_t pixels)
      : src(pixels * 4), dst(pixels * 4), sourceFactor(pixels), destinationFactor(pixels) {}
  std::vector<float> src, dst, sourceFactor, destinationFactor;
};

// One channel's blend factor for each pixel of a row. The factor is chosen
// once per row, so that each loop is simple enough to vectorise.
void factorRow(MTLBlendFactor factor, const float *src, const float *dst, int channel, int count,
               float *out) {
  auto each = [&](auto valueAt) {
    for (int i = 0; i < count; ++i)
      out[i] = valueAt(4 * i);
  };
  switch (factor) {
  case MTLBlendFactorZero:
  // No encoder here sets a blend colour, so it keeps its default of zero.
  case MTLBlendFactorBlendColor:
  case MTLBlendFactorBlendAlpha:
    return each([](int) { return 0.0f; });
  case MTLBlendFactorOne:
  case MTLBlendFactorOneMinusBlendColor:
  case MTLBlendFactorOneMinusBlendAlpha:
    return each([](int) { return 1.0f; });
  case MTLBlendFactorSourceColor:
    return each([&](int p) { return src[p + channel]; });
  case MTLBlendFactorOneMinusSourceColor:
    return each([&](int p) { return 1 - src[p + channel]; });
  case MTLBlendFactorSourceAlpha:
    return each([&](int p) { return src[p + 3]; });
  case MTLBlendFactorOneMinusSourceAlpha:
    return each([&](int p) { return 1 - src[p + 3]; });
  case MTLBlendFactorDestinationColor:
    return each([&](int p) { return dst[p + channel]; });
  case MTLBlendFactorOneMinusDestinationColor:
    return each([&](int p) { return 1 - dst[p + channel]; });
  case MTLBlendFactorDestinationAlpha:
    return each([&](int p) { return dst[p + 3]; });
  case MTLBlendFactorOneMinusDestinationAlpha:
    return each([&](int p) { return 1 - dst[p + 3]; });
  case MTLBlendFactorSourceAlphaSaturated:
    if (channel == 3)
      return each([](int) { return 1.0f; });
    return each([&](int p) { return std::min(src[p + 3], 1 - dst[p + 3]); });
  }
  each([](int) { return 0.0f; });
}

// Writes a row of shaded pixels (RGBA floats) into BGRA8 bytes.
void storeRow(const MTLBlendState &blend, const float *shaded, int count, std::uint8_t *bgra,
              BlendRows &rows) {
  static constexpr int kByteOfChannel[4] = {2, 1, 0, 3};
  float *src = rows.src.data(), *dst = rows.dst.data();
  for (int p = 0; p < 4 * count; ++p)
    src[p] = saturate(shaded[p]);
  if (!blend.blendingEnabled) {
    for (int i = 0; i < count; ++i)
      for (int c = 0; c < 4; ++c)
        bgra[4 * i + kByteOfChannel[c]] = toUnorm8(src[4 * i + c]);
    return;
  }
  for (int i = 0; i < count; ++i)
    for (int c = 0; c < 4; ++c)
      dst[4 * i + c] = bgra[4 * i + kByteOfChannel[c]] / 255.0f;
  float *fs = rows.sourceFactor.data(), *fd = rows.destinationFactor.data();
  for (int c = 0; c < 4; ++c) {
    bool alpha = c == 3;
    MTLBlendOperation op = alpha ? blend.alphaBlendOperation : blend.rgbBlendOperation;
    factorRow(alpha ? blend.sourceAlphaBlendFactor : blend.sourceRGBBlendFactor, src, dst, c, count,
              fs);
    factorRow(alpha ? blend.destinationAlphaBlendFactor : blend.destinationRGBBlendFactor, src, dst,
              c, count, fd);
    auto each = [&](auto combine) {
      for (int i = 0; i < count; ++i)
        bgra[4 * i + kByteOfChannel[c]] =
            toUnorm8(combine(src[4 * i + c], dst[4 * i + c], fs[i], fd[i]));
    };
    switch (op) {
    case MTLBlendOperationMin:
      each([](float s, float d, float, float) { return std::min(s, d); });
      break;
    case MTLBlendOperationMax:
      each([](float s, float d, float, float) { return std::max(s, d); });
      break;
    case MTLBlendOperationSubtract:
      each([](float s, float d, float f, float g) { return s * f - d * g; });
      break;
    case MTLBlendOperationReverseSubtract:
      each([](float s, float d, float f, float g) { return d * g - s * f; });
      break;
    default:
      each([](float s, float d, float f, float g) { return s * f + d * g; });
      break;
    }
  }
}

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

void drawTriangle(MTLTexture &target, const MTLRenderPipelineState &pipeline,
                  const void *const *fragmentBuffers, std::array<WindowVertex, 3> v) {
  double area = (v[1].x - v[0].x) * (v[2].y - v[0].y) - (v[1].y - v[0].y) * (v[2].x - v[0].x);
  if (area == 0 || !std::isfinite(area))
    return;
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
  auto [x0, x1] =
      range(std::min({v[0].x, v[1].x, v[2].x}), std::max({v[0].x, v[1].x, v[2].x}), width);
  auto [y0, y1] =
      range(std::min({v[0].y, v[1].y, v[2].y}), std::max({v[0].y, v[1].y, v[2].y}), height);
  if (x0 > x1 || y0 > y1)
    return;

  const auto fragment = reinterpret_cast<metal_fragment_entry>(pipeline.fragmentFunction().entry());
  const size_t values = v[0].perspective.size();
  const int rows = y1 - y0 + 1;
  const int rowsPerTask =
      std::max(1, rows / static_cast<int>(RasterizerPool::shared().threadCount() * 8));
  const int tasks = (rows + rowsPerTask - 1) / rowsPerTask;
  // The bounds are copied in by name: clang 14 cannot capture structured
  // bindings yet.
  RasterizerPool::shared().run(tasks, [&, x0 = x0, x1 = x1, y0 = y0, y1 = y1](int task) {
    std::vector<float> shaded(static_cast<size_t>(x1 - x0 + 1) * 4);
    BlendRows blendRows(static_cast<size_t>(x1 - x0 + 1));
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
      fragment(&row, fragmentBuffers, shaded.data());
      storeRow(pipeline.blendState(), shaded.data(), row.count,
               target.bytes().data() + (static_cast<size_t>(y) * width + first) * 4, blendRows);
    }
  });
}

} // namespace

void clearTexture(MTLTexture &target, MTLClearColor color) {
  const std::uint8_t pixel[4] = {
      toUnorm8(static_cast<float>(color.blue)), toUnorm8(static_cast<float>(color.green)),
      toUnorm8(static_cast<float>(color.red)), toUnorm8(static_cast<float>(color.alpha))};
  auto &bytes = target.bytes();
  for (size_t i = 0; i < bytes.size(); i += 4)
    std::copy(pixel, pixel + 4, bytes.begin() + static_cast<std::ptrdiff_t>(i));
}

void rasterizeTriangles(MTLTexture &target, const MTLRenderPipelineState &pipeline,
                        const void *const *fragmentBuffers, NSUInteger vertexStart,
                        NSUInteger vertexCount) {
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
    for (size_t i = 1; i + 1 < window.size(); ++i)
      drawTriangle(target, pipeline, fragmentBuffers, {window[0], window[i], window[i + 1]});
  }
}

} // namespace platform::metal
