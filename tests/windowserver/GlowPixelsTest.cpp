#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ScreenSampling.h"
#include "appkit/NSColor.h"
#include "appkit/NSScreen.h"
#include "appkit/NSView.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/MetalTesting.h"
#include "windowserver/WindowServer.h"

using namespace platform::testing;

namespace {

constexpr double kFade = 0.32;
constexpr double kPadding = 40;
// An orange glow, the same colour all round, over a blue-green desktop.
constexpr double kGlow[3] = {1, 0.45, 0.05};

class GlowPixelsTest : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    parent = makeWindow(NSMakeRect(400, 400, 160, 120), NSWindowStyleMaskBorderless);
    parent->setHasShadow(false);
    parent->setBackgroundColor(NSColor::colorWithSRGBRed(0, 0, 1, 1));
    parent->makeKeyAndOrderFront(nullptr);
  }

  bool switchGlow(bool enabled) {
    const double *c = kGlow;
    return callFromHostThread([&] {
      return frameglass().setWindowGlow(parent->handle(), enabled, c[0], c[1], c[2], 1, c[0], c[1],
                                        c[2], 1, c[0], c[1], c[2], 1, c[0], c[1], c[2], 1, kPadding,
                                        1, 12, 1, 0.5, 1, false, kFade, kFade);
    });
  }

  Pixel at(NSPoint point) {
    return platform::compositeScreen(*NSScreen::mainScreen()).pixelAt(point);
  }

  std::shared_ptr<NSWindow> overlay() const {
    auto children = parent->childWindows();
    return children.empty() ? nullptr : children.front();
  }

  // Just below the middle of the parent's bottom edge, on the glow's outline.
  static constexpr NSPoint kJustOutside{480, 398};
  // Just inside that edge, where the glow's halo reaches in.
  static constexpr NSPoint kJustInside{480, 403};
  std::shared_ptr<NSWindow> parent;
};

// How far a pixel has moved from the desktop towards the glow's colour: red
// up, blue down.
bool carriesGlowColour(Pixel glowing, Pixel desktop) {
  return glowing.red > desktop.red + 60 && glowing.blue + 30 < desktop.blue;
}

TEST_F(GlowPixelsTest, PixelJustOutsideTheWindowGlowsUntilTheFadeOutEnds) {
  Pixel desktop = at(kJustOutside);
  ASSERT_TRUE(switchGlow(true));
  advanceTime(kFade);
  Pixel on = at(kJustOutside);
  EXPECT_TRUE(carriesGlowColour(on, desktop)) << on << " over " << desktop;

  ASSERT_TRUE(switchGlow(false));
  advanceTime(kFade / 2);
  Pixel fading = at(kJustOutside);
  EXPECT_TRUE(carriesGlowColour(fading, desktop)) << "still fading: " << fading;
  EXPECT_LT(fading.red, on.red);
  advanceTime(kFade / 2);
  EXPECT_TRUE(looksLike(at(kJustOutside), desktop));
  EXPECT_TRUE(parent->childWindows().empty());
}

TEST_F(GlowPixelsTest, OverlayLiesBehindItsParentWhoseContentHidesIt) {
  // Not opaque, though its colour is: the glow leaves nothing out under it.
  parent->setOpaque(false);
  ASSERT_TRUE(switchGlow(true));
  advanceTime(kFade);
  auto glow = overlay();
  ASSERT_TRUE(glow);
  // The overlay's own pixels there are lit: only the parent above hides them.
  CAMetalLayer *metal = nullptr;
  for (auto &sublayer : glow->contentView()->layer()->sublayers())
    if (auto layer = objc_cast<CAMetalLayer>(sublayer))
      metal = layer.get();
  ASSERT_TRUE(metal);
  auto drawn = lastPresentedPixels(*metal);
  CGFloat scale = metal->contentsScale();
  NSPoint origin = glow->frame().origin;
  const std::uint8_t *lit = drawn.at(static_cast<std::size_t>((kJustInside.x - origin.x) * scale),
                                     static_cast<std::size_t>((kJustInside.y - origin.y) * scale));
  EXPECT_GT(lit[3], 100);

  EXPECT_TRUE(looksLike(at(kJustInside), rgb(0, 0, 1)));
  // Ordering the parent to the front brings the overlay along, still behind.
  auto other = makeWindow(NSMakeRect(300, 300, 400, 300), NSWindowStyleMaskBorderless);
  other->setHasShadow(false);
  other->setBackgroundColor(NSColor::colorWithSRGBRed(1, 1, 1, 1));
  other->orderFront(nullptr);
  EXPECT_TRUE(looksLike(at(kJustOutside), rgb(1, 1, 1)));
  parent->orderFront(nullptr);
  EXPECT_TRUE(looksLike(at(kJustInside), rgb(0, 0, 1)));
  EXPECT_GT(at(kJustOutside).red, 200);
  EXPECT_LT(at(kJustOutside).blue, 200);
}

} // namespace
