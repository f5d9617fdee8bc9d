#include "metal/RowStore.h"

#include <algorithm>
#include <cstring>

namespace platform::metal {
namespace {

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

bool blendsPremultipliedOver(const MTLBlendState &blend) {
  return blend.blendingEnabled && blend.rgbBlendOperation == MTLBlendOperationAdd &&
         blend.alphaBlendOperation == MTLBlendOperationAdd &&
         blend.sourceRGBBlendFactor == MTLBlendFactorOne &&
         blend.sourceAlphaBlendFactor == MTLBlendFactorOne &&
         blend.destinationRGBBlendFactor == MTLBlendFactorOneMinusSourceAlpha &&
         blend.destinationAlphaBlendFactor == MTLBlendFactorOneMinusSourceAlpha;
}

// Four lanes in one vector register of the baseline CPU; the wider double
// vector takes two.
using Float4 = float __attribute__((vector_size(16)));
using Int4 = std::int32_t __attribute__((vector_size(16)));
using UInt4 = std::uint32_t __attribute__((vector_size(16)));
using Double4 = double __attribute__((vector_size(32)));

// saturate, lane by lane.
Float4 saturate4(Float4 v) {
  const Float4 zero = {}, one = zero + 1;
  const Float4 low = v > zero ? v : zero;
  return low < one ? low : one;
}

// toUnorm8 of a saturated value, lane by lane.
Int4 toUnorm8x4(Float4 saturated) {
  return __builtin_convertvector(__builtin_convertvector(saturated, Double4) * 255.0 + 0.5, Int4);
}

// Premultiplied colour over the target, each channel s · 1 + d / 255 ·
// (1 − sα) and stored as toUnorm8 does, lane for lane the general blend's
// arithmetic, for four pixels at a time, a channel in each vector. A source
// that saturates to transparent black leaves the destination's bytes as
// they are (d / 255 · 1 stores as d), so a group of four such pixels, the
// most common case, is passed over, and one in a group with colour comes
// out as it was. Over transparent black, as a cleared target is, the sum is
// s itself (0 · (1 − sα) adds +0), the next most common case.
void storeOver(const float *shaded, int count, std::uint8_t *bgra) {
  const Float4 zero = {};
  int i = 0;
  for (; i + 4 <= count; i += 4) {
    Float4 pixel[4];
    std::memcpy(pixel, shaded + 4 * i, sizeof pixel);
    Int4 lit = (pixel[0] > zero) | (pixel[1] > zero) | (pixel[2] > zero) | (pixel[3] > zero);
    std::uint64_t halves[2];
    std::memcpy(halves, &lit, sizeof halves);
    if (!(halves[0] | halves[1]))
      continue;
    // Pixels to channels: red, green, blue and alpha of the four pixels.
    const Float4 rg01 = __builtin_shufflevector(pixel[0], pixel[1], 0, 4, 1, 5);
    const Float4 rg23 = __builtin_shufflevector(pixel[2], pixel[3], 0, 4, 1, 5);
    const Float4 ba01 = __builtin_shufflevector(pixel[0], pixel[1], 2, 6, 3, 7);
    const Float4 ba23 = __builtin_shufflevector(pixel[2], pixel[3], 2, 6, 3, 7);
    const Float4 red = saturate4(__builtin_shufflevector(rg01, rg23, 0, 1, 4, 5));
    const Float4 green = saturate4(__builtin_shufflevector(rg01, rg23, 2, 3, 6, 7));
    const Float4 blue = saturate4(__builtin_shufflevector(ba01, ba23, 0, 1, 4, 5));
    const Float4 alpha = saturate4(__builtin_shufflevector(ba01, ba23, 2, 3, 6, 7));
    // The four pixels as little-endian words, blue in the low byte.
    UInt4 words;
    std::memcpy(&words, bgra + 4 * i, sizeof words);
    std::memcpy(halves, &words, sizeof halves);
    if (!(halves[0] | halves[1])) {
      words = (UInt4)toUnorm8x4(blue) | (UInt4)toUnorm8x4(green) << 8 |
              (UInt4)toUnorm8x4(red) << 16 | (UInt4)toUnorm8x4(alpha) << 24;
      std::memcpy(bgra + 4 * i, &words, sizeof words);
      continue;
    }
    const Float4 keep = 1 - alpha;
    auto over = [&](Float4 source, int shift) {
      const Int4 bytes = (Int4)((words >> shift) & 0xff);
      const Float4 destination = __builtin_convertvector(bytes, Float4) / 255.0f;
      return (UInt4)toUnorm8x4(saturate4(source * 1.0f + destination * keep)) << shift;
    };
    words = over(blue, 0) | over(green, 8) | over(red, 16) | over(alpha, 24);
    std::memcpy(bgra + 4 * i, &words, sizeof words);
  }
  for (; i < count; ++i) {
    const float *s = shaded + 4 * i;
    std::uint8_t *d = bgra + 4 * i;
    const float keep = 1 - saturate(s[3]);
    auto over = [keep](float source, std::uint8_t destination) {
      return toUnorm8(saturate(source) * 1.0f + destination / 255.0f * keep);
    };
    const std::uint8_t blue = over(s[2], d[0]), green = over(s[1], d[1]), red = over(s[0], d[2]),
                       alpha = over(s[3], d[3]);
    d[0] = blue;
    d[1] = green;
    d[2] = red;
    d[3] = alpha;
  }
}

} // namespace

// Writes a row of shaded pixels (RGBA floats) into BGRA8 bytes.
void storeRow(const MTLBlendState &blend, const float *shaded, int count, std::uint8_t *bgra,
              BlendRows &rows) {
  static constexpr int kByteOfChannel[4] = {2, 1, 0, 3};
  if (blendsPremultipliedOver(blend))
    return storeOver(shaded, count, bgra);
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

} // namespace platform::metal
