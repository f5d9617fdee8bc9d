#pragma once

// simd_float4: four floats laid out as the shading language's float4.

#include "Messaging.h"
