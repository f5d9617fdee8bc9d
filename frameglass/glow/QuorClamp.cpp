#include "glow/QuorClamp.h"

#include <cmath>

double QuorClamp(double value, double lower, double upper) {
  return std::fmin(std::fmax(value, lower), upper);
}

simd_float4 QuorColor(double red, double green, double blue, double alpha) {
  return {static_cast<float>(QuorClamp(red, 0, 1)), static_cast<float>(QuorClamp(green, 0, 1)),
          static_cast<float>(QuorClamp(blue, 0, 1)), static_cast<float>(QuorClamp(alpha, 0, 1))};
}

QuorGlowOptions QuorGlowOptionsMake(const double (&colors)[16], double padding, double scale,
                                    double radius, double intensity, double activity, double speed,
                                    bool animated, double fadeIn, double fadeOut) {
  QuorGlowOptions options{};
  for (int i = 0; i < 4; ++i)
    options.colors[i] =
        QuorColor(colors[4 * i], colors[4 * i + 1], colors[4 * i + 2], colors[4 * i + 3]);
  options.padding = QuorClamp(padding, 0, 360);
  options.scale = QuorClamp(scale, 0.1, 4.0);
  options.radius = QuorClamp(radius, 0, 80);
  options.intensity = QuorClamp(intensity, 0, 1.5);
  options.activity = QuorClamp(activity, 0, 1);
  options.speed = QuorClamp(speed, 0, 4);
  options.animated = animated;
  options.fadeIn = QuorClamp(fadeIn, 0, 10);
  options.fadeOut = QuorClamp(fadeOut, 0, 10);
  return options;
}

bool QuorGlowBarelyMoves(const QuorGlowOptions &options) {
  return options.speed * (1 + options.activity) <= 0.5;
}
