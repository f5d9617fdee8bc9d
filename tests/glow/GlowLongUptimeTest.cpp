#include "GlowFrames.h"

#include <cstdlib>
#include <cstring>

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

// Each motion's rate, as the shader's floats hold it: the noise's cells a
// second through its 256-cell lattice (the flow's two fields along x, y and
// z, the grains along z), then the colour points' and the pulse's radians a
// second, each back where it began after a hundred turns.
std::vector<double> motionPeriods() {
  const double kTwoPi = 2 * std::acos(-1.0);
  std::vector<double> periods;
  for (float rate : {0.04f, 0.03f, 0.32f, 0.035f, 0.045f, 0.38f, 0.72f, 0.95f})
    periods.push_back(256 / static_cast<double>(rate));
  for (int point = 0; point < 4; ++point)
    periods.push_back(100 * kTwoPi /
                      static_cast<double>(0.42f + static_cast<float>(point) * 0.07f));
  periods.push_back(100 * kTwoPi / 1.25);
  return periods;
}

// The shader is given each motion's time less whole periods of it.
TEST_F(GlowLongUptime, EachMotionsTimeIsTheAnimationsLessWholePeriods) {
  const double start = 987654.321;
  GlowRendererMessages renderer;
  draw(renderer, {"Lively", {300, 200}, 1, 24, 1, 12, 1, 1, start});
  const auto buffers = platform::testing::committedCommandBuffers();
  float u[24] = {};
  for (auto &command : buffers.back())
    if (command.kind == platform::testing::RecordedCommand::Kind::setFragmentBytes &&
        command.index == 0)
      std::memcpy(u, command.bytes.data(), sizeof u);
  const auto periods = motionPeriods();
  for (std::size_t i = 0; i < periods.size(); ++i) {
    SCOPED_TRACE(i);
    const double time = u[10 + i];
    EXPECT_GE(time, 0);
    EXPECT_LT(time, periods[i]);
    const double turns = (start - time) / periods[i];
    EXPECT_NEAR(turns, std::round(turns), 1e-3);
  }
}

// Where a motion's time wraps, the frames on either side differ as the
// frames just before and after do: each motion, lattice and all, is back
// where it began.
TEST_F(GlowLongUptime, AMotionsWrapLeavesNoSeam) {
  for (double wrap : motionPeriods()) {
    SCOPED_TRACE(wrap);
    const auto changes = motionFrom(wrap - 1.5 * kRefresh, 3);
    const double around = (changes[0] + changes[2]) / 2;
    EXPECT_GT(changes[1], around / 2);
    EXPECT_LT(changes[1], around * 2);
  }
}

} // namespace
