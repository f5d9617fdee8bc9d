#include "PlatformTest.h"

#include "appkit/NSAnimationContext.h"
#include "appkit/NSWindowAnimator.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSThread.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "quartzcore/CAMediaTimingFunction.h"

#include <vector>

using namespace platform::testing;

namespace {
double bezier(double t, double p1, double p2) {
  double u = 1 - t;
  return 3 * u * u * t * p1 + 3 * u * t * t * p2 + t * t * t;
}

struct Curve {
  float c1x, c1y, c2x, c2y;
};

class TimingCurves : public ::testing::TestWithParam<Curve> {};
} // namespace

TEST_P(TimingCurves, SolvesTheBezierForTheTimeFraction) {
  auto c = GetParam();
  auto function = CAMediaTimingFunction::functionWithControlPoints(c.c1x, c.c1y, c.c2x, c.c2y);
  float point[2];
  function->getControlPointAtIndex(2, point);
  EXPECT_EQ(point[0], c.c2x);
  EXPECT_EQ(point[1], c.c2y);
  EXPECT_EQ(function->solveForInput(0), 0);
  EXPECT_NEAR(function->solveForInput(1), 1, 1e-9);
  EXPECT_NEAR(function->solveForInput(-3), 0, 1e-9);
  EXPECT_NEAR(function->solveForInput(7), 1, 1e-9);
  for (double t = 0.05; t < 1; t += 0.1)
    EXPECT_NEAR(function->solveForInput(bezier(t, c.c1x, c.c2x)), bezier(t, c.c1y, c.c2y), 1e-7)
        << "t " << t;
}

INSTANTIATE_TEST_SUITE_P(Curves, TimingCurves,
                         ::testing::Values(Curve{0, 0, 1, 1}, Curve{0, 0, 0.58f, 1},
                                           Curve{0.42f, 0, 1, 1}, Curve{0.42f, 0, 0.58f, 1},
                                           Curve{0.25f, 0.1f, 0.25f, 1}));

TEST(TimingFunction, EaseOutLeadsAndEaseInLags) {
  auto easeOut = CAMediaTimingFunction::functionWithControlPoints(0, 0, 0.58f, 1);
  auto easeIn = CAMediaTimingFunction::functionWithControlPoints(0.42f, 0, 1, 1);
  EXPECT_GT(easeOut->solveForInput(0.5), 0.65);
  EXPECT_LT(easeIn->solveForInput(0.5), 0.35);
}

namespace {
class WindowAnimation : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = makeWindow();
    window->setAlphaValue(0);
  }

  // Fades window to alpha over duration along the curve; counts the
  // completion into completed.
  void fade(CGFloat alpha, double duration, std::shared_ptr<CAMediaTimingFunction> curve,
            int &completed) {
    NSAnimationContext::runAnimationGroup(
        [&](NSAnimationContext &context) {
          context.setDuration(duration);
          context.setTimingFunction(curve);
          window->animator()->setAlphaValue(alpha);
        },
        [&completed] {
          EXPECT_TRUE(NSThread::isMainThread());
          ++completed;
        });
  }

  std::shared_ptr<NSWindow> window;
};
} // namespace

TEST_F(WindowAnimation, AlphaFollowsTheCurveAndTheCompletionRunsAtTheEnd) {
  auto curve = CAMediaTimingFunction::functionWithControlPoints(0, 0, 0.58f, 1);
  int completed = 0;
  fade(1, 0.32, curve, completed);
  EXPECT_EQ(window->alphaValue(), 0);
  advanceTime(0.15);
  EXPECT_NEAR(window->alphaValue(), curve->solveForInput(0.15 / 0.32), 1e-9);
  EXPECT_EQ(completed, 0);
  advanceTime(0.17);
  EXPECT_EQ(window->alphaValue(), 1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u);
}

TEST_F(WindowAnimation, StepsAtSixtyHertzAlsoWhileTrackingEvents) {
  int completed = 0;
  fade(1, 1.0, nullptr, completed);
  std::vector<double> seen;
  for (int i = 0; i < 6; ++i) {
    advanceTime(1.0 / 60, "NSEventTrackingRunLoopMode");
    seen.push_back(window->alphaValue());
  }
  for (std::size_t i = 0; i < seen.size(); ++i)
    EXPECT_NEAR(seen[i], double(i + 1) / 60, 1e-9) << "linear pacing without a timing function";
}

TEST_F(WindowAnimation, ANewFadeTakesOverFromThePresentValueAndTheOldCompletionKeepsItsTime) {
  int first = 0, second = 0;
  fade(1, 1.0, nullptr, first);
  advanceTime(0.25);
  ASSERT_NEAR(window->alphaValue(), 0.25, 1e-9);
  fade(0, 1.0, nullptr, second);
  EXPECT_NEAR(window->alphaValue(), 0.25, 1e-9);
  advanceTime(0.5);
  EXPECT_NEAR(window->alphaValue(), 0.125, 1e-9) << "from 0.25 towards 0, half way";
  advanceTime(0.25);
  EXPECT_EQ(first, 1) << "the replaced fade ends at its own time";
  EXPECT_EQ(second, 0);
  EXPECT_NEAR(window->alphaValue(), 0.0625, 1e-9) << "and no longer moves the window";
  advanceTime(0.25);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(window->alphaValue(), 0);
}

TEST_F(WindowAnimation, WhereReplacedAnimationsAreRemovedTheOldCompletionRunsAtOnce) {
  setReplacedAnimationCompletion(ReplacedAnimationCompletion::WhenReplaced);
  int first = 0, second = 0;
  fade(1, 1.0, nullptr, first);
  advanceTime(0.25);
  fade(0, 1.0, nullptr, second);
  EXPECT_EQ(first, 0) << "not inside the replacing change";
  double replacedAt = CACurrentMediaTime();
  advanceTime(0);
  EXPECT_EQ(first, 1) << "on the next turn";
  EXPECT_EQ(CACurrentMediaTime(), replacedAt);
  advanceTime(0.5);
  EXPECT_NEAR(window->alphaValue(), 0.125, 1e-9) << "the new fade is unchanged";
  EXPECT_EQ(second, 0);
  advanceTime(0.5);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 1);
  EXPECT_EQ(window->alphaValue(), 0);
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u);
}

TEST_F(WindowAnimation, AGroupWhoseOwnAnimationIsReplacedCompletesOnceAtTheEnd) {
  for (auto model :
       {ReplacedAnimationCompletion::AtOwnEnd, ReplacedAnimationCompletion::WhenReplaced}) {
    setReplacedAnimationCompletion(model);
    window->setAlphaValue(0);
    int completed = 0;
    NSAnimationContext::runAnimationGroup(
        [&](NSAnimationContext &context) {
          context.setDuration(0.5);
          window->animator()->setAlphaValue(1);
          window->animator()->setAlphaValue(0.5);
        },
        [&] { ++completed; });
    advanceTime(0.49);
    EXPECT_EQ(completed, 0);
    advanceTime(0.01);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(window->alphaValue(), 0.5);
  }
}

TEST_F(WindowAnimation, AResetReturnsToCompletionsAtTheReplacedAnimationsEnd) {
  setReplacedAnimationCompletion(ReplacedAnimationCompletion::WhenReplaced);
  platform::testing::reset();
  useManualTime();
  NSApplication::sharedApplication();
  window = makeWindow();
  int first = 0, second = 0;
  fade(1, 1.0, nullptr, first);
  fade(0, 1.0, nullptr, second);
  advanceTime(0.5);
  EXPECT_EQ(first, 0);
  advanceTime(0.5);
  EXPECT_EQ(first, 1);
}

TEST_F(WindowAnimation, AGroupWithoutAnimationsCompletesOnALaterTurn) {
  int completed = 0;
  NSAnimationContext::runAnimationGroup([](NSAnimationContext &) {}, [&] { ++completed; });
  EXPECT_EQ(completed, 0);
  advanceTime(0);
  EXPECT_EQ(completed, 1);
}

TEST_F(WindowAnimation, GroupsNestAndInheritTheirSettings) {
  auto curve = CAMediaTimingFunction::functionWithControlPoints(0.42f, 0, 1, 1);
  EXPECT_EQ(NSAnimationContext::currentContext()->duration(), 0.25);
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext &outer) {
        outer.setDuration(2);
        outer.setTimingFunction(curve);
        NSAnimationContext::runAnimationGroup(
            [&](NSAnimationContext &inner) {
              EXPECT_EQ(NSAnimationContext::currentContext().get(), &inner);
              EXPECT_EQ(inner.duration(), 2);
              EXPECT_EQ(inner.timingFunction(), curve);
              inner.setDuration(1);
            },
            nullptr);
        EXPECT_EQ(NSAnimationContext::currentContext().get(), &outer);
        EXPECT_EQ(outer.duration(), 2);
      },
      nullptr);
  EXPECT_EQ(NSAnimationContext::currentContext()->duration(), 0.25);
}

TEST_F(WindowAnimation, DoesNotKeepItsWindowAliveAndStillCompletes) {
  int completed = 0;
  std::weak_ptr<NSWindow> weak = window;
  fade(1, 0.5, nullptr, completed);
  window.reset();
  EXPECT_TRUE(weak.expired());
  advanceTime(0.4);
  EXPECT_EQ(completed, 0);
  advanceTime(0.1);
  EXPECT_EQ(completed, 1);
}
