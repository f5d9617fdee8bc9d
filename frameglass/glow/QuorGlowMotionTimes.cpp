#include "glow/QuorGlowMotionTimes.h"

#include <cmath>
#include <numbers>

namespace {

// The shader's noise lattice repeats every this many cells: a motion through
// it at a rate of cells a second repeats after this many over the rate.
constexpr double kLatticePeriod = 256;

// Each motion's rate, as the shader's floats hold it, in cells a second
// for the noise (octave 0: the finer octaves move by whole periods too) and
// radians a second for the angles.
constexpr float kNoiseRates[8] = {0.04f, 0.03f, 0.32f, 0.035f, 0.045f, 0.38f, 0.72f, 0.95f};
constexpr float kPulseRate = 1.25f;

// A colour point's second coordinate turns 1.17 times as fast as its first,
// and the pulse's turn is short: a hundred turns bring each back where it
// was, while a short animation keeps its time as it is.
constexpr double kTurns = 100;

double pointRate(int point) { return 0.42f + static_cast<float>(point) * 0.07f; }

float wrapped(double time, double period) { return static_cast<float>(std::fmod(time, period)); }

} // namespace

void QuorGlowMotionTimes(double time, float (&times)[QuorGlowMotionCount]) {
  std::size_t at = 0;
  for (float rate : kNoiseRates)
    times[at++] = wrapped(time, kLatticePeriod / rate);
  for (int point = 0; point < 4; ++point)
    times[at++] = wrapped(time, kTurns * 2 * std::numbers::pi / pointRate(point));
  times[at] = wrapped(time, kTurns * 2 * std::numbers::pi / kPulseRate);
}
