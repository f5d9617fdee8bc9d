#include "GlowFrames.h"

#include <cstdlib>

namespace {

constexpr int kFrames = 6;
constexpr double kRefresh = 1 / 60.0;

// The mean change of a byte from one frame to the next.
double meanChange(const std::vector<std::uint8_t> &from, const std::vector<std::uint8_t> &to) {
  double sum = 0;
  for (std::size_t i = 0; i < from.size(); ++i)
    sum += std::abs(from[i] - to[i]);
  return sum / static_cast<double>(from.size());
}

class GlowLongUptime : public GlowFrames {
protected:
  // How far each of kFrames frames at 60 Hz from start moved from the one
  // before it.
  std::vector<double> motionFrom(double start, int frames = kFrames) {
    GlowRendererMessages renderer;
    Frame frame{"Lively", {300, 200}, 1, 24, 1, 12, 1, 1, start};
    auto last = draw(renderer, frame);
    std::vector<double> changes;
    for (int k = 1; k <= frames; ++k) {
      frame.time = start + k * kRefresh;
      auto next = draw(renderer, frame);
      changes.push_back(meanChange(last, next));
      last = std::move(next);
    }
    return changes;
  }
};

// However long the glow has run, each frame moves from the one before as
// frames do near its start: no motion stands still between the steps of a
// float time, nor jumps by one.
TEST_F(GlowLongUptime, ConsecutiveFramesMoveAsTheyDoNearTheStart) {
  double reference = 0;
  for (double change : motionFrom(10))
    reference += change / kFrames;
  ASSERT_GT(reference, 0.05);
  for (double start : {131072.0, 1e6, 1e9}) {
    SCOPED_TRACE(start);
    for (double change : motionFrom(start)) {
      EXPECT_GT(change, reference / 2);
      EXPECT_LT(change, reference * 2);
    }
  }
}

// Where a motion's time wraps, the frames on either side differ as the
// frames just before and after do: each motion, lattice and all, is back
// where it began.
TEST_F(GlowLongUptime, AMotionsWrapLeavesNoSeam) {
  const double kTwoPi = 2 * std::acos(-1.0);
  std::vector<double> wraps;
  // The noise moves through its 256-cell lattice at these cells a second:
  // the flow's two fields along x, y and z, the grains along z.
  for (float rate : {0.04f, 0.03f, 0.32f, 0.035f, 0.045f, 0.38f, 0.72f, 0.95f})
    wraps.push_back(256 / static_cast<double>(rate));
  // The colour points turn at these radians a second, the pulse at 1.25.
  for (int point = 0; point < 4; ++point)
    wraps.push_back(100 * kTwoPi / static_cast<double>(0.42f + static_cast<float>(point) * 0.07f));
  wraps.push_back(100 * kTwoPi / 1.25);
  for (double wrap : wraps) {
    SCOPED_TRACE(wrap);
    const auto changes = motionFrom(wrap - 1.5 * kRefresh, 3);
    const double around = (changes[0] + changes[2]) / 2;
    EXPECT_GT(changes[1], around / 2);
    EXPECT_LT(changes[1], around * 2);
  }
}

} // namespace
