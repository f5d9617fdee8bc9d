#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSView.h"
#include "quartzcore/CALayer.h"
#include "testing/Defaults.h"

#include <cmath>
#include <limits>

using platform::testing::shadowInvalidationCount;
using WindowShape = PlatformTest;

TEST_F(WindowShape, ShadowIsSwitchedOnAndRecomputedEveryTime) {
  auto window = makeWindow();
  window->setHasShadow(false);
  EXPECT_TRUE(
      callFromHostThread([&] { return frameglass().ensureWindowShadow(window->handle()); }));
  EXPECT_TRUE(window->hasShadow());
  EXPECT_EQ(shadowInvalidationCount(*window), 1);
  EXPECT_TRUE(frameglass().ensureWindowShadow(window->handle()));
  EXPECT_EQ(shadowInvalidationCount(*window), 2);
}

// A content view wants no layer of its own until asked, full-size or not.
TEST_F(WindowShape, CornerRadiusRoundsAndClipsALayerBackedContentViewAndRecomputesTheShadow) {
  for (NSWindowStyleMask style :
       {kStandardStyle, kStandardStyle | NSWindowStyleMaskFullSizeContentView})
    for (double radius : {12.0, 0.0, -3.0}) {
      auto window = makeWindow(NSMakeRect(100, 100, 800, 600), style);
      auto content = window->contentView();
      ASSERT_FALSE(content->wantsLayer());
      EXPECT_TRUE(callFromHostThread(
          [&] { return frameglass().setWindowCornerRadius(window->handle(), radius); }));
      EXPECT_TRUE(content->wantsLayer());
      auto &layer = content->layer();
      ASSERT_NE(layer, nullptr);
      EXPECT_EQ(layer->cornerRadius(), radius > 0 ? radius : 0);
      EXPECT_TRUE(layer->masksToBounds());
      EXPECT_TRUE(content->clipsToBounds());
      // Once now, once the new corners are committed.
      EXPECT_EQ(shadowInvalidationCount(*window), 2);
    }
}

TEST_F(WindowShape, CornerRadiusRecomputesTheShadowAgainOnTheNextTurnOfTheMainQueue) {
  auto window = makeWindow();
  EXPECT_TRUE(frameglass().setWindowCornerRadius(window->handle(), 10));
  EXPECT_EQ(shadowInvalidationCount(*window), 1);
  platform::testing::runUntilIdle();
  EXPECT_EQ(shadowInvalidationCount(*window), 2);
  // A window closed meanwhile is held until then.
  EXPECT_TRUE(frameglass().setWindowCornerRadius(window->handle(), 4));
  std::weak_ptr<NSWindow> gone = window;
  window->close();
  window.reset();
  platform::testing::runUntilIdle();
  EXPECT_TRUE(gone.expired());
}

TEST_F(WindowShape, ACornerRadiusThatIsNotFiniteIsRefusedAndANegativeOneIsSquare) {
  auto window = makeWindow();
  ASSERT_TRUE(frameglass().setWindowCornerRadius(window->handle(), 6));
  for (double radius :
       {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(callFromHostThread(
        [&] { return frameglass().setWindowCornerRadius(window->handle(), radius); }));
    EXPECT_EQ(window->contentView()->layer()->cornerRadius(), 6) << radius;
  }
  EXPECT_TRUE(frameglass().setWindowCornerRadius(window->handle(), -4));
  EXPECT_EQ(window->contentView()->layer()->cornerRadius(), 0);
}

TEST_F(WindowShape, CornerRadiusWithoutAContentViewChangesNothing) {
  auto window = makeWindow();
  window->setContentView(nullptr);
  EXPECT_FALSE(
      callFromHostThread([&] { return frameglass().setWindowCornerRadius(window->handle(), 10); }));
  EXPECT_EQ(shadowInvalidationCount(*window), 0);
}

struct MinSizeCase {
  double width, height;
  NSSize expected;
};

class ContentMinSize : public PlatformTest, public ::testing::WithParamInterface<MinSizeCase> {};

TEST_P(ContentMinSize, IsClampedBelowAtZeroAndDoesNotResizeTheWindow) {
  auto window = makeWindow(NSMakeRect(0, 0, 200, 100));
  NSRect before = window->frame();
  EXPECT_TRUE(callFromHostThread([&] {
    return frameglass().setWindowContentMinSize(window->handle(), GetParam().width,
                                                GetParam().height);
  }));
  EXPECT_EQ(window->contentMinSize(), GetParam().expected);
  EXPECT_EQ(window->frame(), before);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
INSTANTIATE_TEST_SUITE_P(Sizes, ContentMinSize,
                         ::testing::Values(MinSizeCase{-10, 300, {0, 300}},
                                           MinSizeCase{640, 480, {640, 480}},
                                           MinSizeCase{0, -0.5, {0, 0}},
                                           MinSizeCase{0.5, 0.25, {0.5, 0.25}}));

TEST_F(WindowShape, AContentMinSizeThatIsNotFiniteIsRefused) {
  constexpr double kInf = std::numeric_limits<double>::infinity();
  auto window = makeWindow(NSMakeRect(0, 0, 200, 100));
  ASSERT_TRUE(frameglass().setWindowContentMinSize(window->handle(), 120, 80));
  for (auto size : {std::pair{kInf, 10.0}, std::pair{10.0, kInf}, std::pair{kInf, kInf},
                    std::pair{-kInf, 10.0}, std::pair{10.0, kNaN}}) {
    EXPECT_FALSE(callFromHostThread([&] {
      return frameglass().setWindowContentMinSize(window->handle(), size.first, size.second);
    }));
    EXPECT_FALSE(frameglass().setWindowContentMinSize(window->handle(), size.first, size.second));
    EXPECT_EQ(window->contentMinSize(), NSMakeSize(120, 80));
  }
}

TEST_F(WindowShape, ZoomTogglesTheFrameAndReportsTrueEvenWhenNothingChanges) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  NSRect user = window->frame();
  EXPECT_TRUE(callFromHostThread([&] { return frameglass().performWindowZoom(window->handle()); }));
  EXPECT_EQ(window->frame(), platform::testing::kMainScreenVisibleFrame);
  EXPECT_TRUE(frameglass().performWindowZoom(window->handle()));
  EXPECT_EQ(window->frame(), user);

  auto fixed = makeWindow(NSMakeRect(100, 100, 300, 200),
                          NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
  NSRect before = fixed->frame();
  EXPECT_TRUE(frameglass().performWindowZoom(fixed->handle()));
  EXPECT_EQ(fixed->frame(), before);
}

struct ShadowCase {
  const char *name;
  NSWindowStyleMask style;
  bool on;
};

class WindowShadow : public PlatformTest, public ::testing::WithParamInterface<ShadowCase> {};

TEST_P(WindowShadow, GoesOnOrOffAndIsRecomputed) {
  const bool on = GetParam().on;
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300), GetParam().style);
  window->setHasShadow(!on);
  EXPECT_TRUE(
      callFromHostThread([&] { return frameglass().setWindowShadow(window->handle(), on); }));
  EXPECT_EQ(window->hasShadow(), on);
  EXPECT_EQ(shadowInvalidationCount(*window), 1);
  EXPECT_TRUE(frameglass().setWindowShadow(window->handle(), on));
  EXPECT_EQ(window->hasShadow(), on);
  EXPECT_EQ(shadowInvalidationCount(*window), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, WindowShadow,
    ::testing::Values(ShadowCase{"TitledOn", kStandardStyle, true},
                      ShadowCase{"TitledOff", kStandardStyle, false},
                      ShadowCase{"BorderlessOn", NSWindowStyleMaskBorderless, true},
                      ShadowCase{"BorderlessOff", NSWindowStyleMaskBorderless, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowShape, ASeeThroughWindowsShadowGoesOffAndOnAgain) {
  auto window = makeWindow();
  ASSERT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  ASSERT_TRUE(window->hasShadow());
  platform::testing::runUntilIdle();
  int before = shadowInvalidationCount(*window);
  EXPECT_TRUE(
      callFromHostThread([&] { return frameglass().setWindowShadow(window->handle(), false); }));
  EXPECT_FALSE(window->hasShadow());
  EXPECT_FALSE(window->isOpaque()) << "still see-through";
  EXPECT_TRUE(frameglass().setWindowShadow(window->handle(), true));
  EXPECT_TRUE(window->hasShadow());
  EXPECT_EQ(shadowInvalidationCount(*window), before + 2);
}
