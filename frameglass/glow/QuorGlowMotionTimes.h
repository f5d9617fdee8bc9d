#pragma once

#include <cstddef>

// The motions of glow.metal: the flow's two fields along x, y and z, the
// two grains along z, the four colour points and the pulse.
constexpr std::size_t QuorGlowMotionCount = 13;

// The animation's time for each motion, wrapped in double precision at a
// period after which that motion repeats, so that its float never steps
// however long the glow has run. The same as time while time is short.
void QuorGlowMotionTimes(double time, float (&times)[QuorGlowMotionCount]);
