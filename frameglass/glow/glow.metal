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
  // The animation's time for each of its motions, wrapped on the CPU at a
  // period after which that motion repeats: a float holding the time since
  // the glow started would step by a whole frame after a day and a half.
  float times[13];
};

// Where each motion's time lies in times: the flow's two fields, x, y and
// z of each, the raw and the fine grain's z, each colour point's angle and
// the pulse.
constant int kFlowTimes = 0;
constant int kGrainTimes = 6;
constant int kPointTimes = 8;
constant int kPulseTime = 12;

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

// What each frame's first pass leaves in the lattice buffer: the four
// moving colour points, then for each of the shader's twelve noise grids
// (four noise fields of three octaves each) the lowest lattice cell it
// holds and the weight of its upper z plane, then every grid's hash values
// for two z planes of side × side points, x fastest. The noise of a frame
// lies at one z for all pixels, so two planes hold it. A grid's side is
// what its octave's x and y span over the frame, whole, and four: a cell of
// margin either way, the corner above the last cell and one for rounding;
// the span is 4.8 for the flow, 5.02 for the raw grain and 11.12 for the
// fine one, with the warp, doubling with each octave.
constant int kColourPoints = 0;
constant int kGridOrigins = 8;
constant int kGridWeightsZ = 32;
constant int kGrids = 12;
constant int kLatticeFloats = 12148;
constant int kGridSide[12] = {9, 14, 24, 9, 14, 24, 10, 15, 25, 16, 27, 49};
constant int kGridBase[12] = {64, 226, 618, 1770, 1932, 2324, 3476, 3676, 4126, 5376, 5888, 7346};
// The noise fields: the flow's two, the raw and the fine grain.
constant int kFlowX = 0;
constant int kFlowY = 3;
constant int kRaw = 6;
constant int kFine = 9;

// The lattice repeats every kLatticePeriod cells along each axis, so that
// each motion through it repeats too; cells within half a period of the
// origin hash as they are.
constant float kLatticePeriod = 256.0f;

float3 wrapCell(float3 cell) {
  return cell - floor((cell + kLatticePeriod * 0.5f) / kLatticePeriod) * kLatticePeriod;
}

// The lowest x and y a field's octave 0 reaches over the frame, and its z:
// the flow's two start where uv is 0; the grains reach below that by their
// warp, the flow being at most half a unit either way.
float3 fieldOffset(int field, constant Uniforms &u) {
  constant float *t = u.times;
  if (field == kFlowX) {
    return float3(t[kFlowTimes] * 0.04f, -t[kFlowTimes + 1] * 0.03f, t[kFlowTimes + 2] * 0.32f);
  }
  if (field == kFlowY) {
    return float3(-t[kFlowTimes + 3] * 0.035f, t[kFlowTimes + 4] * 0.045f,
                  t[kFlowTimes + 5] * 0.38f);
  }
  if (field == kRaw) {
    return float3(-0.11f, -0.11f, t[kGrainTimes] * 0.72f);
  }
  return float3(-0.06f, -0.06f, t[kGrainTimes + 1] * 0.95f);
}

// The lowest cell of a grid (a cell's margin below the lowest the frame
// reaches) and its z, as the fragment function's noise positions scale them.
float3 gridOrigin(int grid, constant Uniforms &u) {
  int field = grid / 3 * 3;
  float3 position = fieldOffset(field, u);
  for (int octave = 0; octave < grid - field; ++octave) {
    position = position * 2.0f;
  }
  return float3(floor(position.x) - 1.0f, floor(position.y) - 1.0f, position.z);
}

// Value noise of one octave, its corners read from the frame's grid.
float gridNoise(device const float *lattice, int grid, float2 position) {
  float2 cell = floor(position);
  float2 f = fract(position);
  float wx = smoothUnit(f.x);
  float wy = smoothUnit(f.y);
  float wz = lattice[kGridWeightsZ + grid];
  int side = kGridSide[grid];
  float last = float(side - 2);
  float x = clamp(cell.x - lattice[kGridOrigins + 2 * grid], 0.0f, last);
  float y = clamp(cell.y - lattice[kGridOrigins + 2 * grid + 1], 0.0f, last);
  int at = kGridBase[grid] + int(y) * side + int(x);
  int above = at + side * side;
  float top0 = mix(lattice[at], lattice[at + 1], wx);
  float bottom0 = mix(lattice[at + side], lattice[at + side + 1], wx);
  float top1 = mix(lattice[above], lattice[above + 1], wx);
  float bottom1 = mix(lattice[above + side], lattice[above + side + 1], wx);
  return mix(mix(top0, bottom0, wy), mix(top1, bottom1, wy), wz);
}

float noise3(device const float *lattice, int field, float2 position) {
  float value = 0.0f;
  float amplitude = 1.0f;
  float total = 0.0f;
  for (int octave = 0; octave < 3; ++octave) {
    value += gridNoise(lattice, field + octave, position) * amplitude;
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

float4 sampleColor(thread const float4 *colors, thread const float2 *points, float2 uv,
                   float2 size) {
  float aspect = max(size.y / max(size.x, 1.0f), 0.0001f);
  float2 samplePoint = float2(uv.x, uv.y * aspect);
  float4 sum = float4(0.0f, 0.0f, 0.0f, 0.0f);
  float total = 0.0f;
  for (int i = 0; i < 4; ++i) {
    float contribution = 1.0f / (0.006f + pow(length(samplePoint - points[i]), 3.4f));
    sum += colors[i] * contribution;
    total += contribution;
  }
  return sum / max(total, 0.0001f);
}

// The frame's lattice buffer, one thread a float.
kernel void quor_glow_lattice(device float *lattice [[buffer(0)]],
                              constant Uniforms &u [[buffer(1)]],
                              uint threadIndex [[thread_position_in_grid]]) {
  int index = int(threadIndex);
  if (index >= kLatticeFloats) {
    return;
  }
  if (index < kGridOrigins) {
    float aspect = max(u.size.y / max(u.size.x, 1.0f), 0.0001f);
    float2 points[4];
    for (int i = 0; i < 4; ++i) {
      float fi = float(i);
      float angle = u.times[kPointTimes + i] * (0.42f + fi * 0.07f) + fi * 1.72f;
      points[i] = float2(0.5f + cos(angle) * (0.28f + fi * 0.015f),
                         (0.5f + sin(angle * 1.17f) * (0.26f + fi * 0.012f)) * aspect);
    }
    float2 point = points[index / 2];
    lattice[index] = index % 2 == 0 ? point.x : point.y;
    return;
  }
  if (index < kGridWeightsZ + kGrids) {
    bool weight = index >= kGridWeightsZ;
    int grid = weight ? index - kGridWeightsZ : (index - kGridOrigins) / 2;
    float3 origin = gridOrigin(grid, u);
    float value = (index - kGridOrigins) % 2 == 0 ? origin.x : origin.y;
    lattice[index] = weight ? smoothUnit(fract(origin.z)) : value;
    return;
  }
  int grid = 0;
  for (int k = 1; k < kGrids; ++k) {
    grid = index >= kGridBase[k] ? k : grid;
  }
  if (index < kGridBase[0]) {
    lattice[index] = 0.0f;
    return;
  }
  int side = kGridSide[grid];
  float local = float(index - kGridBase[grid]);
  float row = floor((local + 0.5f) / float(side));
  float plane = floor((local + 0.5f) / float(side * side));
  float3 origin = gridOrigin(grid, u);
  float3 offset = float3(local - row * float(side), row - plane * float(side), plane);
  lattice[index] = hash31(wrapCell(float3(origin.x, origin.y, floor(origin.z)) + offset));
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
                                   constant float4 *colors [[buffer(1)]],
                                   device const float *lattice [[buffer(2)]]) {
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
  // threshold and a pixel in hand for rounding. Compiled with fast math, the
  // test must never meet a NaN or an infinity: the uniforms are finite (the
  // options are clamped) and the logarithm's argument is at least 1.
  float wobble = (4.0f + activity * 13.0f) * 0.70710678f + 1.0f;
  float brightest = 0.92f * (0.72f + 0.28f * activity) * (1.0f + 0.06f * activity) * u.intensity;
  float reach = coreWidth + glowRadius * log(max(brightest, 0.0009f) / 0.0009f) + wobble;
  if (abs(distanceToRoundedRect(pixel - center, halfSize, radius)) > reach) {
    return float4(0.0f, 0.0f, 0.0f, 0.0f);
  }

  float3 flowX = fieldOffset(kFlowX, u);
  float3 flowY = fieldOffset(kFlowY, u);
  float2 flow = float2(noise3(lattice, kFlowX, uv * 4.8f + float2(flowX.x, flowX.y)),
                       noise3(lattice, kFlowY, float2(uv.y, uv.x) * 4.8f + float2(flowY.x, flowY.y))) -
                0.5f;
  float2 warpedPixel = pixel + flow * (4.0f + activity * 13.0f);
  float distance = abs(distanceToRoundedRect(warpedPixel - center, halfSize, radius));

  float core = 1.0f - smoothstep(0.0f, coreWidth, distance);
  float halo = exp(-max(distance - coreWidth, 0.0f) / glowRadius);
  float mask = max(core, halo * 0.92f);

  float edge = min(min(pixel.x, pixel.y), min(u.size.x - pixel.x, u.size.y - pixel.y));
  mask = mask * smoothstep(0.0f, 60.0f, edge);

  float raw = noise3(lattice, kRaw, uv * 4.8f + flow * 0.22f);
  float fine = noise3(lattice, kFine, uv * 11.0f - flow * 0.12f);
  float pulse = 0.5f + 0.5f * sin(u.times[kPulseTime] * 1.25f + distance * 0.032f + raw * 3.0f);
  float grain = mix(raw, fine, 0.18f);
  float noise = mix(0.72f, mix(0.52f, 1.0f, smoothstep(0.18f, 0.86f, grain)), activity);
  noise = noise * mix(1.0f, 0.9f + pulse * 0.16f, activity);

  // The colour points and colours are the same for every pixel: read ahead
  // of the test below, which some pixels of a group leave by, they stay one
  // read for the whole group.
  float2 points[4];
  float4 pointColors[4];
  for (int i = 0; i < 4; ++i) {
    points[i] = float2(lattice[kColourPoints + 2 * i], lattice[kColourPoints + 2 * i + 1]);
    pointColors[i] = colors[i];
  }
  float alpha = clamp(mask * noise * u.intensity, 0.0f, 1.0f);
  if (alpha < 0.001f) {
    return float4(0.0f, 0.0f, 0.0f, 0.0f);
  }
  float4 color = sampleColor(pointColors, points, uv, u.size);
  return float4(color.x * alpha, color.y * alpha, color.z * alpha, alpha);
}
