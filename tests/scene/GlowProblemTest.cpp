#include "GlowReport.h"
#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "appkit/NSScreen.h"
#include "testing/MetalTesting.h"

using namespace platform::testing;

namespace {
// The glow draws at the display's next refresh.
constexpr double kRefresh = 1.0 / 60;

class GlowProblem : public PlatformTest {
protected:
  bool glowOn(NSWindow &window) {
    return callFromHostThread([&] {
      return frameglass().setWindowGlow(window.handle(), true, 1, 0.5, 0.2, 1, 1, 0.5, 0.2, 1, 1,
                                        0.5, 0.2, 1, 1, 0.5, 0.2, 1, 20, 1, 12, 1, 0.5, 1, true,
                                        0.3, 0.3);
    });
  }
};
} // namespace

TEST_F(GlowProblem, IsToldWhenThereIsNoMetalDevice) {
  setMetalDeviceAvailable(false);
  auto window = makeWindow(NSMakeRect(100, 100, 300, 200));
  window->orderFront(nullptr);
  ASSERT_TRUE(glowOn(*window));
  EXPECT_EQ(glowProblem(*window), "there is no Metal device");
  EXPECT_NE(describeGlow(*window).find("frames shown 0; the glow draws nothing: there is no Metal "
                                       "device"),
            std::string::npos)
      << describeGlow(*window);
}

TEST_F(GlowProblem, IsNothingWhileTheGlowDraws) {
  auto window = makeWindow(NSMakeRect(100, 100, 300, 200));
  window->orderFront(nullptr);
  EXPECT_EQ(glowProblem(*window), "");
  ASSERT_TRUE(glowOn(*window));
  advanceTime(kRefresh);
  EXPECT_EQ(glowProblem(*window), "");
  EXPECT_EQ(describeGlow(*window).find("draws nothing"), std::string::npos);
}

TEST_F(GlowProblem, IsNothingWhileTheWindowIsCoveredAndItsGlowWaits) {
  auto window = makeWindow(NSMakeRect(100, 100, 300, 200));
  window->orderFront(nullptr);
  auto cover = makeWindow(NSMakeRect(0, 0, 800, 600), NSWindowStyleMaskBorderless);
  cover->orderFront(nullptr);
  runUntilIdle();
  ASSERT_TRUE(glowOn(*window));
  EXPECT_EQ(glowProblem(*window), "");
  cover->orderOut(nullptr);
  advanceTime(kRefresh);
  EXPECT_EQ(glowProblem(*window), "");
  EXPECT_NE(describeGlow(*window).find("frames shown 1"), std::string::npos)
      << describeGlow(*window);
}

// A glow Metal could never draw is refused, with its reason.
TEST_F(GlowProblem, IsToldWhenItsDrawableWouldBeLargerThanMetalsTextures) {
  setBackingScaleFactor(*NSScreen::mainScreen(), 4);
  auto window = makeWindow(NSMakeRect(0, 0, 5000, 3000));
  window->orderFront(nullptr);
  auto reason = callFromHostThread([&] {
    bool on =
        frameglass().setWindowGlow(window->handle(), true, 1, 0.5, 0.2, 1, 1, 0.5, 0.2, 1, 1, 0.5,
                                   0.2, 1, 1, 0.5, 0.2, 1, 20, 1, 12, 1, 0.5, 1, true, 0.3, 0.3);
    return std::string(on ? "on" : frameglass().frameglassLastError());
  });
  EXPECT_EQ(reason, "the glow's drawable would be 20176 × 12288 pixels, over Metal's 16384 a side");
  EXPECT_EQ(glowProblem(*window), "");
}

TEST_F(GlowProblem, IsToldWhenItsDrawableRoundsToNoPixel) {
  setBackingScaleFactor(*NSScreen::mainScreen(), 0.001);
  auto window = makeWindow(NSMakeRect(100, 100, 300, 200));
  window->orderFront(nullptr);
  ASSERT_TRUE(glowOn(*window));
  EXPECT_EQ(glowProblem(*window), "its drawable of 1 × 1 pixels is too small to draw in (the "
                                  "screen's scale is 0.001)");
}
