#include "GlowTest.h"

#include "quartzcore/CAMediaTimingFunction.h"

#include <cmath>
#include <limits>

namespace {
struct FadeCase {
  double requested;
  double lasts;
};

class FadeIn : public GlowTest, public ::testing::WithParamInterface<FadeCase> {};
class FadeOut : public GlowTest, public ::testing::WithParamInterface<FadeCase> {};

const auto kFadeCases =
    ::testing::Values(FadeCase{0, kDefaultFade}, FadeCase{0.5, 0.5}, FadeCase{1.5, 1.5},
                      FadeCase{-2, kDefaultFade}, FadeCase{30, 10});
} // namespace

TEST_P(FadeIn, LastsItsDurationOrTheDefault) {
  auto parent = makeParent();
  GlowArgs args;
  args.fadeIn = GetParam().requested;
  ASSERT_TRUE(glowOn(*parent, args));
  auto overlay = overlayOf(*parent);
  EXPECT_EQ(overlay->alphaValue(), 0);
  platform::testing::advanceTime(GetParam().lasts - 0.02);
  EXPECT_GT(overlay->alphaValue(), 0);
  EXPECT_LT(overlay->alphaValue(), 1);
  platform::testing::advanceTime(0.02);
  EXPECT_EQ(overlay->alphaValue(), 1);
}

TEST_P(FadeOut, LastsItsDurationOrTheDefault) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  platform::testing::advanceTime(kDefaultFade);
  std::weak_ptr<NSWindow> overlay = overlayOf(*parent);
  ASSERT_TRUE(glowOff(*parent, GetParam().requested));
  platform::testing::advanceTime(GetParam().lasts - 0.02);
  ASSERT_FALSE(overlay.expired());
  EXPECT_GT(overlay.lock()->alphaValue(), 0);
  platform::testing::advanceTime(0.02);
  EXPECT_TRUE(overlay.expired()) << "retired once the fade has ended";
}

INSTANTIATE_TEST_SUITE_P(Durations, FadeIn, kFadeCases);
INSTANTIATE_TEST_SUITE_P(Durations, FadeOut, kFadeCases);

using FadeCurves = GlowTest;

TEST_F(FadeCurves, InStartsFastAndOutStartsSlowly) {
  auto easeOut = CAMediaTimingFunction::functionWithControlPoints(0, 0, 0.58f, 1);
  auto easeIn = CAMediaTimingFunction::functionWithControlPoints(0.42f, 0, 1, 1);
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  auto overlay = overlayOf(*parent);
  // Between two 60 Hz steps: the value is that of the step at 9/60 s.
  platform::testing::advanceTime(0.155);
  EXPECT_NEAR(overlay->alphaValue(), easeOut->solveForInput(0.15 / kDefaultFade), 1e-6);
  platform::testing::advanceTime(kDefaultFade);
  ASSERT_EQ(overlay->alphaValue(), 1);

  ASSERT_TRUE(glowOff(*parent));
  platform::testing::advanceTime(0.155);
  EXPECT_NEAR(overlay->alphaValue(), 1 - easeIn->solveForInput(0.15 / kDefaultFade), 1e-6);
}

TEST_F(FadeCurves, ASecondShowFadesInAgainFromWhereTheFadeOutHad) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  platform::testing::advanceTime(kDefaultFade);
  auto overlay = overlayOf(*parent);
  ASSERT_TRUE(glowOff(*parent));
  platform::testing::advanceTime(0.2);
  double faded = overlay->alphaValue();
  ASSERT_LT(faded, 1);
  ASSERT_TRUE(glowOn(*parent));
  EXPECT_EQ(overlay->alphaValue(), faded);
  platform::testing::advanceTime(0.02);
  EXPECT_GT(overlay->alphaValue(), faded);
  platform::testing::advanceTime(kDefaultFade);
  EXPECT_EQ(overlay->alphaValue(), 1);
  EXPECT_EQ(overlayOf(*parent), overlay) << "the pending fade-out completion changed nothing";
}
