#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ScreenSampling.h"

#include "appkit/NSColor.h"
#include "appkit/NSScreen.h"
#include "quartzcore/CALayer.h"
#include "windowserver/WindowServer.h"

#include <algorithm>
#include <cstdint>

using platform::testing::setSystemVersion;

namespace {

// Black and white stripes, each this wide, fill the window behind: the
// sharper what lies behind shows through, the larger the contrast.
constexpr CGFloat kStripe = 12;
constexpr NSRect kBehind = {{100, 100}, {600, 400}};
constexpr NSRect kFront = {{200, 200}, {300, 200}};
constexpr CGFloat kRadius = 20;

struct Glass {
  std::int32_t style = 0;
  double red = 0, green = 0, blue = 0, alpha = 0;
};

class GlassPixels : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    behind_ = makeWindow(kBehind);
    behind_->setHasShadow(false);
    auto content = behind_->contentView();
    for (CGFloat x = 0; x < kBehind.size.width; x += 2 * kStripe) {
      auto stripe = alloc<NSView>()->initWithFrame(NSMakeRect(x, 0, kStripe, kBehind.size.height));
      stripe->setWantsLayer(true);
      content->addSubview(stripe);
      stripe->layer()->setBackgroundColor(CGColorCreateSRGB(0, 0, 0, 1));
    }
    behind_->setBackgroundColor(NSColor::colorWithSRGBRed(1, 1, 1, 1));
    behind_->orderFront(nullptr);
    front_ = makeWindow(kFront, NSWindowStyleMaskBorderless);
    front_->orderFront(nullptr);
  }

  std::int32_t glass(const Glass &g) {
    std::int32_t result = callFromHostThread([&] {
      return frameglass().setWindowGlassEffect(front_->handle(), g.style, kRadius, g.red, g.green,
                                               g.blue, g.alpha);
    });
    front_->setHasShadow(false);
    return result;
  }
  bool vibrancy() {
    bool done = callFromHostThread([&] {
      return frameglass().enableWindowVibrancy(front_->handle()) &&
             frameglass().setWindowVibrancyMaterial(front_->handle(), 12, 1);
    });
    front_->setHasShadow(false);
    return done;
  }
  void dark() { ASSERT_TRUE(frameglass().setWindowAppearance(front_->handle(), 2)); }

  platform::ScreenImage picture() { return platform::compositeScreen(*NSScreen::mainScreen()); }
  // The screen without the front window.
  platform::ScreenImage behindOnly() {
    front_->orderOut(nullptr);
    platform::ScreenImage image = picture();
    front_->orderFront(nullptr);
    return image;
  }

  // Across two stripes in the middle of the front window: the largest
  // difference in brightness, and the mean brightness.
  static int contrast(const platform::ScreenImage &image) {
    auto [low, high] = range(image);
    return high - low;
  }
  static int meanBrightness(const platform::ScreenImage &image) {
    auto [low, high] = range(image);
    return (low + high) / 2;
  }
  static std::pair<int, int> range(const platform::ScreenImage &image) {
    int low = 3 * 255, high = 0;
    CGFloat y = CGRectGetMidY(kFront);
    for (CGFloat x = 300; x < 300 + 4 * kStripe; x += 0.5) {
      int b = brightness(image.pixelAt({x, y}));
      low = std::min(low, b);
      high = std::max(high, b);
    }
    return {low, high};
  }
  // Just inside the top edge, and further in, where the stripe behind is the
  // same (a white one).
  static Pixel atTopEdge(const platform::ScreenImage &image) {
    return image.pixelAt({kFront.origin.x + 150 + kStripe / 2 + 6, CGRectGetMaxY(kFront) - 0.5});
  }
  static Pixel belowTopEdge(const platform::ScreenImage &image) {
    return image.pixelAt({kFront.origin.x + 150 + kStripe / 2 + 6, CGRectGetMaxY(kFront) - 12});
  }
  // Inside the frame but outside the rounded outline, at the top-left corner.
  static Pixel outsideTheCorner(const platform::ScreenImage &image) {
    return image.pixelAt({kFront.origin.x + 1, CGRectGetMaxY(kFront) - 1});
  }

  std::shared_ptr<NSWindow> behind_, front_;
};

} // namespace

TEST_F(GlassPixels, ShowWhatLiesBehindLightlyBlurredUnderABrightEdge) {
  platform::ScreenImage sharp = behindOnly();
  ASSERT_GT(contrast(sharp), 600);
  ASSERT_EQ(glass({}), 2);
  platform::ScreenImage regular = picture();
  // Blurred, but less than a material blurs it.
  EXPECT_LT(contrast(regular), contrast(sharp) / 2);
  EXPECT_GT(contrast(regular), 20);
  ASSERT_TRUE(vibrancy());
  EXPECT_GT(contrast(regular), 4 * contrast(picture()));
  ASSERT_EQ(glass({}), 2);
  // The edge is brighter than the glass just inside it.
  platform::ScreenImage again = picture();
  EXPECT_GT(brightness(atTopEdge(again)), brightness(belowTopEdge(again)) + 30)
      << atTopEdge(again) << " " << belowTopEdge(again);
  // Past the rounded outline what lies behind shows as it is.
  EXPECT_TRUE(looksLike(outsideTheCorner(again), outsideTheCorner(sharp), 2));
}

TEST_F(GlassPixels, ClearGlassIsMoreTransparentThanRegular) {
  ASSERT_EQ(glass({.style = 0}), 2);
  int regular = contrast(picture());
  ASSERT_EQ(glass({.style = 1}), 2);
  EXPECT_GT(contrast(picture()), regular + 150) << regular;
}

TEST_F(GlassPixels, DarkGlassIsDarkerThanLight) {
  for (std::int32_t style : {0, 1}) {
    ASSERT_TRUE(frameglass().setWindowAppearance(front_->handle(), 1));
    ASSERT_EQ(glass({.style = style}), 2);
    int light = meanBrightness(picture());
    dark();
    EXPECT_LT(meanBrightness(picture()) + 20, light) << "style " << style;
  }
}

TEST_F(GlassPixels, TheTintIsMixedIn) {
  ASSERT_EQ(glass({}), 2);
  Pixel plain = belowTopEdge(picture());
  ASSERT_EQ(glass({.red = 0.1, .green = 0.3, .blue = 1, .alpha = 0.6}), 2);
  Pixel tinted = belowTopEdge(picture());
  EXPECT_GT(tinted.blue - tinted.red, plain.blue - plain.red + 60) << tinted << " " << plain;
}

TEST_F(GlassPixels, OnMacOS15TheStandInIsTheRoundedWindowBackgroundMaterial) {
  setSystemVersion(15, 5);
  platform::ScreenImage sharp = behindOnly();
  ASSERT_EQ(glass({}), 1);
  platform::ScreenImage standIn = picture();
  ASSERT_TRUE(vibrancy());
  platform::ScreenImage material = picture();
  // Inside it the material, blurred as a material is.
  EXPECT_TRUE(looksLike(standIn.pixelAt({350, 300}), material.pixelAt({350, 300}), 2));
  EXPECT_LT(contrast(standIn), 40);
  // No bright edge, and rounded as the glass would be.
  EXPECT_LT(brightness(atTopEdge(standIn)), brightness(belowTopEdge(standIn)) + 10);
  EXPECT_TRUE(looksLike(outsideTheCorner(standIn), outsideTheCorner(sharp), 2));
  EXPECT_FALSE(looksLike(outsideTheCorner(material), outsideTheCorner(sharp), 2));
}
