#pragma once

// The platform's vector of four floats, laid out as the shading language's float4.
struct alignas(16) simd_float4 {
  float x, y, z, w;
};
static_assert(sizeof(simd_float4) == 16);
