#include <metal_stdlib>
using namespace metal;

struct Uniforms {
  float2 size;
  float2 innerOrigin;
  float2 innerSize;
  float radius;
  float scale;
  float intensity;
  float activity;
  float times[13];
};

struct VertexOut {
  float4 position [[position]];
  float2 uv;
};

float smoothUnit(float v) {
  v = clamp(v, 0.0f, 1.0f);
  return v * v * (3.0f - 2.0f * v);
}

float hash31(float3 p) {
  p = fract(p * 0.1031f);
  float s = dot(p, float3(p.y, p.z, p.x) + 33.33f);
  p = p + s;
  return fract((p.x + p.y) * p.z);
}

float3 wrapCell(float3 cell) {
  return cell - floor((cell + 128.0f) / 256.0f) * 256.0f;
}

float valueNoise3(float3 position) {
  float3 cell = floor(position);
  float3 f = fract(position);
  float3 w = float3(smoothUnit(f.x), smoothUnit(f.y), smoothUnit(f.z));
  float n000 = hash31(wrapCell(cell + float3(0.0f, 0.0f, 0.0f)));
  float n100 = hash31(wrapCell(cell + float3(1.0f, 0.0f, 0.0f)));
  float n010 = hash31(wrapCell(cell + float3(0.0f, 1.0f, 0.0f)));
  float n110 = hash31(wrapCell(cell + float3(1.0f, 1.0f, 0.0f)));
  float n001 = hash31(wrapCell(cell + float3(0.0f, 0.0f, 1.0f)));
  float n101 = hash31(wrapCell(cell + float3(1.0f, 0.0f, 1.0f)));
  float n011 = hash31(wrapCell(cell + float3(0.0f, 1.0f, 1.0f)));
  float n111 = hash31(wrapCell(cell + float3(1.0f, 1.0f, 1.0f)));
  float top0 = mix(n000, n100, w.x);
  float bottom0 = mix(n010, n110, w.x);
  float top1 = mix(n001, n101, w.x);
  float bottom1 = mix(n011, n111, w.x);
  return mix(mix(top0, bottom0, w.y), mix(top1, bottom1, w.y), w.z);
}

float noise3(float3 position) {
  float value = 0.0f;
  float amplitude = 1.0f;
  float total = 0.0f;
  for (int octave = 0; octave < 3; ++octave) {
    value += valueNoise3(position) * amplitude;
    total += amplitude;
    position = position * 2.0f;
    amplitude = amplitude * 0.5f;
  }
  return value / max(total, 0.0001f);
}

float distanceToRoundedRect(float2 point, float2 halfSize, float radius) {
  halfSize = max(halfSize, float2(radius + 1.0f, radius + 1.0f));
  float2 q = abs(point) - halfSize + radius;
  return length(max(q, float2(0.0f, 0.0f))) + min(max(q.x, q.y), 0.0f) - radius;
}

float4 sampleColor(constant float4 *colors, float2 uv, float2 size, constant float *times) {
  float aspect = max(size.y / max(size.x, 1.0f), 0.0001f);
  float2 samplePoint = float2(uv.x, uv.y * aspect);
  float4 sum = float4(0.0f, 0.0f, 0.0f, 0.0f);
  float total = 0.0f;
  for (int i = 0; i < 4; ++i) {
    float fi = float(i);
    float angle = times[i] * (0.42f + fi * 0.07f) + fi * 1.72f;
    float2 point = float2(0.5f + cos(angle) * (0.28f + fi * 0.015f),
                          (0.5f + sin(angle * 1.17f) * (0.26f + fi * 0.012f)) * aspect);
    float contribution = 1.0f / (0.006f + pow(length(samplePoint - point), 3.4f));
    sum += colors[i] * contribution;
    total += contribution;
  }
  return sum / max(total, 0.0001f);
}

vertex VertexOut quor_glow_vertex(uint vertexID [[vertex_id]]) {
  float2 p = float2(vertexID == 1 ? 3.0f : -1.0f, vertexID == 2 ? 3.0f : -1.0f);
  VertexOut out;
  out.position = float4(p.x, p.y, 0.0f, 1.0f);
  out.uv = p * 0.5f + 0.5f;
  return out;
}

fragment float4 quor_glow_fragment(VertexOut in [[stage_in]],
                                   constant Uniforms &u [[buffer(0)]],
                                   constant float4 *colors [[buffer(1)]]) {
  float2 uv = in.uv;
  float2 pixel = uv * u.size;
  float2 center = u.innerOrigin + u.innerSize * 0.5f;
  float2 halfSize = u.innerSize * 0.5f;
  float radius = min(u.radius, max(0.0f, min(halfSize.x, halfSize.y) - 1.0f));
  float activity = clamp(u.activity, 0.0f, 1.0f);
  float coreWidth = max(1.25f, u.scale * 1.6f);
  float glowRadius = max(10.0f, u.scale * 23.0f);

  // Most of the overlay lies so far from the outline that even the widest
  // wobble (flow is at most half a unit along each axis), the longest halo
  // and the brightest noise leave alpha below the threshold: such pixels are
  // transparent before any noise is evaluated. Past the core the halo is at
  // most 0.92 and falls by e every glowRadius, and the noise factor is at
  // most (0.72 + 0.28 a)(1 + 0.06 a). The reach keeps a tenth of the
  // threshold and a pixel in hand for rounding; a NaN distance or reach
  // fails the test, and the pixel takes the full path.
  float wobble = (4.0f + activity * 13.0f) * 0.70710678f + 1.0f;
  float brightest = 0.92f * (0.72f + 0.28f * activity) * (1.0f + 0.06f * activity) * u.intensity;
  float reach = coreWidth + glowRadius * max(log(brightest / 0.0009f), 0.0f) + wobble;
  if (abs(distanceToRoundedRect(pixel - center, halfSize, radius)) > reach) {
    return float4(0.0f, 0.0f, 0.0f, 0.0f);
  }

  float2 flow = float2(noise3(float3(uv * 4.8f + float2(u.times[0] * 0.04f, -u.times[1] * 0.03f),
                                     u.times[2] * 0.32f)),
                       noise3(float3(float2(uv.y, uv.x) * 4.8f +
                                         float2(-u.times[3] * 0.035f, u.times[4] * 0.045f),
                                     u.times[5] * 0.38f))) -
                0.5f;
  float2 warpedPixel = pixel + flow * (4.0f + activity * 13.0f);
  float distance = abs(distanceToRoundedRect(warpedPixel - center, halfSize, radius));

  float core = 1.0f - smoothstep(0.0f, coreWidth, distance);
  float halo = exp(-max(distance - coreWidth, 0.0f) / glowRadius);
  float mask = max(core, halo * 0.92f);

  float edge = min(min(pixel.x, pixel.y), min(u.size.x - pixel.x, u.size.y - pixel.y));
  mask = mask * smoothstep(0.0f, 60.0f, edge);

  float raw = noise3(float3(uv * 4.8f + flow * 0.22f, u.times[6] * 0.72f));
  float fine = noise3(float3(uv * 11.0f - flow * 0.12f, u.times[7] * 0.95f));
  float pulse = 0.5f + 0.5f * sin(u.times[12] * 1.25f + distance * 0.032f + raw * 3.0f);
  float grain = mix(raw, fine, 0.18f);
  float noise = mix(0.72f, mix(0.52f, 1.0f, smoothstep(0.18f, 0.86f, grain)), activity);
  noise = noise * mix(1.0f, 0.9f + pulse * 0.16f, activity);

  float alpha = clamp(mask * noise * u.intensity, 0.0f, 1.0f);
  if (alpha < 0.001f) {
    return float4(0.0f, 0.0f, 0.0f, 0.0f);
  }
  float4 color = sampleColor(colors, uv, u.size, u.times + 8);
  return float4(color.x * alpha, color.y * alpha, color.z * alpha, alpha);
}
