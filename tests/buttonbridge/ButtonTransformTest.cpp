#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSAnimationContext.h"
#include "appkit/NSControl.h"
#include "quartzcore/CALayer.h"
#include "quartzcore/CATransaction.h"
#include "testing/Defaults.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

using platform::testing::implicitAnimationCount;
using platform::testing::kFirstWindowButtonX;
using platform::testing::kWindowButtonGap;
using platform::testing::kWindowButtonHeight;
using platform::testing::kWindowButtonWidth;

namespace {

// Where the layer is drawn in its superlayer: its bounds placed by position
// and anchor point, then mapped through the (affine) transform about the
// anchor point, row vectors as on the platform.
CGRect drawnFrame(const CALayer &layer) {
  CGSize size = layer.bounds().size;
  CGPoint anchor = layer.anchorPoint(), position = layer.position();
  CATransform3D m = layer.transform();
  auto map = [&](CGFloat x, CGFloat y) {
    CGFloat vx = x - anchor.x * size.width, vy = y - anchor.y * size.height;
    return CGPoint{position.x + vx * m.m11 + vy * m.m21 + m.m41,
                   position.y + vx * m.m12 + vy * m.m22 + m.m42};
  };
  CGPoint a = map(0, 0), b = map(size.width, size.height);
  return CGRectMake(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x),
                    std::abs(b.y - a.y));
}

class ButtonTransform : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = makeWindow();
    button = window->standardWindowButton(NSWindowCloseButton);
    place = button->frame();
  }

  std::int32_t apply(double opacity, double x, double y, double scale) {
    auto windowId = static_cast<std::int32_t>(window->windowNumber());
    return callFromHostThread([=] {
      return buttonbridge().traffic_lights_apply_button(windowId, NSWindowCloseButton, opacity, x,
                                                        y, scale);
    });
  }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<NSButton> button;
  NSRect place;
};

// A button's frame at (x, y) drawn at half its size about its centre.
CGRect halfSizeAt(CGFloat x, CGFloat y) {
  return CGRectMake(x + kWindowButtonWidth / 4, y + kWindowButtonHeight / 4, kWindowButtonWidth / 2,
                    kWindowButtonHeight / 2);
}

} // namespace

TEST_F(ButtonTransform, ScalesAboutTheCentreAndMovesByTheFullTranslation) {
  ASSERT_EQ(place.size, NSMakeSize(kWindowButtonWidth, kWindowButtonHeight));
  ASSERT_EQ(apply(0.5, 10, 0, 0.5), 0);

  auto &layer = button->layer();
  ASSERT_NE(layer, nullptr);
  CATransform3D expected = CATransform3DIdentity;
  expected.m11 = expected.m22 = 0.5;
  expected.m41 = 10;
  EXPECT_EQ(layer->transform(), expected);
  EXPECT_EQ(layer->opacity(), 0.5f);
  EXPECT_EQ(layer->anchorPoint(), CGPointMake(0.5, 0.5));
  EXPECT_EQ(layer->position(), CGPointMake(place.origin.x + kWindowButtonWidth / 2,
                                           place.origin.y + kWindowButtonHeight / 2));
  EXPECT_EQ(drawnFrame(*layer), halfSizeAt(place.origin.x + 10, place.origin.y))
      << "half size about the centre, centre moved 10 points";
  EXPECT_EQ(button->frame(), place);
  EXPECT_EQ(implicitAnimationCount(*layer), 0);
  EXPECT_EQ(CATransaction::depth(), 0);
}

// A host on the main thread may call from inside an animation group of its
// own that lets views' layers animate: the button still changes at once.
TEST_F(ButtonTransform, NeverAnimatesEvenWhereViewsLayersMay) {
  auto windowId = static_cast<std::int32_t>(window->windowNumber());
  for (double x : {10.0, 20.0}) {
    std::int32_t result = -1;
    NSAnimationContext::runAnimationGroup(
        [&](NSAnimationContext &context) {
          context.setAllowsImplicitAnimation(true);
          result = buttonbridge().traffic_lights_apply_button(windowId, NSWindowCloseButton, 0.5, x,
                                                              0, 0.5);
        },
        nullptr);
    ASSERT_EQ(result, 0);
    ASSERT_NE(button->layer(), nullptr);
    EXPECT_EQ(implicitAnimationCount(*button->layer()), 0) << "translated by " << x;
  }
  platform::testing::runUntilIdle();
}

TEST_F(ButtonTransform, EachCallReplacesTheLastAndReanchorsOnlyOnce) {
  ASSERT_EQ(apply(0.8, 10, 0, 1), 0);
  ASSERT_EQ(apply(0.8, 10, 0, 1), 0);
  auto &layer = button->layer();
  EXPECT_EQ(layer->position(), CGPointMake(place.origin.x + kWindowButtonWidth / 2,
                                           place.origin.y + kWindowButtonHeight / 2));
  EXPECT_EQ(drawnFrame(*layer), CGRectOffset(place, 10, 0)) << "10 points away, not 20";

  ASSERT_EQ(apply(1, 0, 0, 1), 0);
  EXPECT_EQ(layer->transform(), CATransform3DIdentity);
  EXPECT_EQ(layer->opacity(), 1.0f);
  EXPECT_EQ(drawnFrame(*layer), place);
}

class ButtonTransformAnchor : public ButtonTransform,
                              public ::testing::WithParamInterface<CGPoint> {};

// Whatever anchor the layer had, where it was drawn, it ends up scaled about
// the button's centre.
TEST_P(ButtonTransformAnchor, ScalesAboutTheCentreWhereverTheLayerWasAnchored) {
  button->setWantsLayer(true);
  auto &layer = button->layer();
  CGPoint anchor = GetParam();
  layer->setAnchorPoint(anchor);
  layer->setPosition({place.origin.x + anchor.x * place.size.width,
                      place.origin.y + anchor.y * place.size.height});
  ASSERT_EQ(drawnFrame(*layer), place);
  ASSERT_EQ(apply(1, 10, 0, 0.5), 0);
  EXPECT_EQ(layer->anchorPoint(), CGPointMake(0.5, 0.5));
  EXPECT_EQ(drawnFrame(*layer), halfSizeAt(place.origin.x + 10, place.origin.y));
}

INSTANTIATE_TEST_SUITE_P(Anchors, ButtonTransformAnchor,
                         ::testing::Values(CGPoint{0, 0}, CGPoint{0.5, 0.5}, CGPoint{0.5, 0},
                                           CGPoint{0, 0.5}, CGPoint{1, 0.5}, CGPoint{0.5, 1},
                                           CGPoint{0.25, 0.75}));

// The layer goes where the button is, wherever it had been put: AppKit may
// be part-way through syncing it.
TEST_F(ButtonTransform, LayerIsCentredOnTheButtonWhereverItWasPut) {
  button->setWantsLayer(true);
  auto &layer = button->layer();
  layer->setAnchorPoint({0.5, 0.5});
  layer->setPosition({50, 60});
  ASSERT_EQ(apply(1, 0, 0, 2), 0);
  EXPECT_EQ(layer->position(), CGPointMake(place.origin.x + place.size.width / 2,
                                           place.origin.y + place.size.height / 2));
}

// AppKit syncs the layers of the views it moved, and of those whose alpha
// value changed, again at the commit at the end of the pass of the run loop;
// the look is back before anything is drawn.
TEST_F(ButtonTransform, TheLookHoldsThroughTheSyncAtTheEndOfEachPass) {
  window->orderFront(nullptr);
  ASSERT_EQ(apply(0.4, 3, 0, 0.5), 0);
  const std::function<void()> syncs[] = {
      [&] {
        button->setFrameOrigin({40, 6});
      },
      [&] { button->setFrame(button->frame()); },
      [&] { button->setAlphaValue(1); },
      [&] { window->setContentSize(NSMakeSize(500, 400)); },
  };
  for (auto &sync : syncs) {
    sync();
    platform::testing::runUntilIdle();
    auto &layer = button->layer();
    NSRect frame = button->frame();
    EXPECT_EQ(layer->opacity(), 0.4f);
    // Half the size, about the centre, moved by 3.
    EXPECT_EQ(drawnFrame(*layer), CGRectMake(frame.origin.x + 3 + frame.size.width / 4,
                                             frame.origin.y + frame.size.height / 4,
                                             frame.size.width / 2, frame.size.height / 2));
  }
}

TEST_F(ButtonTransform, OpacityReachesTheLayerInSinglePrecisionWithinItsRange) {
  struct Case {
    double given;
    float kept;
  };
  for (auto [given, kept] : {Case{1.7, 1}, Case{-0.25, 0}, Case{0, 0}, Case{0.1, 0.1f}}) {
    ASSERT_EQ(apply(given, 0, 0, 1), 0);
    EXPECT_EQ(button->layer()->opacity(), kept) << given;
  }
}

TEST_F(ButtonTransform, LayerFollowsTheButtonWhenItIsMovedAfterwards) {
  ASSERT_EQ(apply(1, 0, 0, 0.5), 0);
  button->setFrameOrigin({40, 6});
  EXPECT_EQ(drawnFrame(*button->layer()), halfSizeAt(40, 6));
}

// The layer would raise for such a transform, and a NaN opacity has no
// place in its range: the export refuses them first.
TEST_F(ButtonTransform, ATransformThatIsNotFiniteOrANaNOpacityChangesNothing) {
  constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
  constexpr double kInf = std::numeric_limits<double>::infinity();
  ASSERT_EQ(apply(0.5, 3, 4, 2), 0);
  auto &layer = button->layer();
  CATransform3D before = layer->transform();
  struct Case {
    double opacity, x, y, scale;
  };
  for (auto [opacity, x, y, scale] :
       {Case{1, kNaN, 0, 1}, Case{1, 0, -kInf, 1}, Case{1, 0, 0, kNaN}, Case{1, 0, 0, kInf},
        Case{kNaN, 0, 0, 1}, Case{kInf, 0, 0, 1}, Case{-kInf, 0, 0, 1}}) {
    EXPECT_EQ(apply(opacity, x, y, scale), 3) << opacity << " " << x << " " << y << " " << scale;
    EXPECT_EQ(layer->transform(), before);
    EXPECT_EQ(layer->opacity(), 0.5f);
  }
  EXPECT_EQ(apply(kNaN, 0, 0, 1), 3);
  EXPECT_EQ(layer->transform(), before);
  EXPECT_EQ(layer->opacity(), 0.5f);
}

// From macOS 26 the title bar closes its row up over a hidden button: the
// look of a button it moves goes with it.
TEST_F(ButtonTransform, LookFollowsTheButtonAsTheRowClosesUpOverAHiddenOne) {
  auto windowId = static_cast<std::int32_t>(window->windowNumber());
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  ASSERT_EQ(callFromHostThread([=] {
              return buttonbridge().traffic_lights_apply_button(windowId, NSWindowZoomButton, 0.5,
                                                                10, 0, 0.5);
            }),
            0);
  ASSERT_EQ(callFromHostThread([=] {
              return buttonbridge().traffic_lights_set_button_hidden(windowId,
                                                                     NSWindowMiniaturizeButton, 1);
            }),
            0);
  window->layoutIfNeeded();
  NSRect moved = zoom->frame();
  ASSERT_EQ(moved.origin.x, kFirstWindowButtonX + kWindowButtonWidth + kWindowButtonGap)
      << "closed up over the minimise button";
  EXPECT_EQ(zoom->layer()->anchorPoint(), CGPointMake(0.5, 0.5));
  EXPECT_EQ(drawnFrame(*zoom->layer()), halfSizeAt(moved.origin.x + 10, moved.origin.y));
  EXPECT_EQ(zoom->layer()->opacity(), 0.5f);
}
