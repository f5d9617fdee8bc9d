#pragma once

#include "glow/QuorGlowOptions.h"

// The larger of value and lower, then the smaller of that and upper; a NaN
// operand loses each comparison, so a NaN value gives lower.
double QuorClamp(double value, double lower, double upper);

// Each component clamped to 0..1 and narrowed to float, in argument order.
simd_float4 QuorColor(double red, double green, double blue, double alpha);

// The clamped options from the export's 16 colour numbers (colour 0 red,
// green, blue, alpha, then colour 1 ...), the six numbers, the flag and the
// two fade times, in the export's order.
// Whether the animation barely moves: speed × (1 + activity) at most 0.5,
// where frames 1/30 s apart differ by at most 4 in any byte (measured).
bool QuorGlowBarelyMoves(const QuorGlowOptions &options);

QuorGlowOptions QuorGlowOptionsMake(const double (&colors)[16], double padding, double scale,
                                    double radius, double intensity, double activity, double speed,
                                    bool animated, double fadeIn, double fadeOut);
