#include "PlatformTest.h"

#include "appkit/NSAnimationContext.h"
#include "appkit/NSView.h"
#include "quartzcore/CALayer.h"
#include "quartzcore/CATransaction.h"
#include "quartzcore/CATransform3D.h"

#include <functional>

using platform::testing::implicitAnimationCount;
using Layer = PlatformTest;

TEST_F(Layer, FrameFollowsPositionAnchorAndBounds) {
  auto layer = CALayer::layer();
  layer->setFrame(CGRectMake(10, 20, 40, 60));
  EXPECT_EQ(layer->position(), CGPointMake(30, 50));
  layer->setAnchorPoint({0, 1});
  EXPECT_EQ(layer->frame(), CGRectMake(30, -10, 40, 60));
}

TEST_F(Layer, ChangesWithActionsEnabledWouldAnimateOnlyOnStandaloneLayers) {
  auto standalone = CALayer::layer();
  standalone->setOpacity(0.5f);
  EXPECT_EQ(implicitAnimationCount(*standalone), 1);

  CATransaction::begin();
  CATransaction::setDisableActions(true);
  CATransaction::begin();
  EXPECT_TRUE(CATransaction::disableActions()) << "a nested transaction inherits";
  standalone->setOpacity(0.25f);
  CATransaction::commit();
  standalone->setCornerRadius(3);
  CATransaction::commit();
  EXPECT_EQ(implicitAnimationCount(*standalone), 1);
  EXPECT_FALSE(CATransaction::disableActions());

  auto view = alloc<NSView>()->initWithFrame(NSMakeRect(0, 0, 10, 10));
  view->setWantsLayer(true);
  view->layer()->setOpacity(0.5f);
  EXPECT_EQ(implicitAnimationCount(*view->layer()), 0);
}

TEST_F(Layer, ABackingLayerAnimatesOnlyWhereTheAnimationContextAllowsIt) {
  auto view = alloc<NSView>()->initWithFrame(NSMakeRect(0, 0, 10, 10));
  view->setWantsLayer(true);
  auto &layer = *view->layer();
  NSAnimationContext::runAnimationGroup(
      [&](NSAnimationContext &context) {
        layer.setOpacity(0.5f);
        EXPECT_EQ(implicitAnimationCount(layer), 0) << "not allowed by default";
        context.setAllowsImplicitAnimation(true);
        layer.setOpacity(0.25f);
        EXPECT_EQ(implicitAnimationCount(layer), 1);
        NSAnimationContext::runAnimationGroup(
            [&](NSAnimationContext &) {
              CATransaction::begin();
              CATransaction::setDisableActions(true);
              layer.setOpacity(0.75f);
              CATransaction::commit();
              EXPECT_EQ(implicitAnimationCount(layer), 1) << "actions off win";
              layer.setOpacity(1);
              EXPECT_EQ(implicitAnimationCount(layer), 2) << "a nested context inherits";
            },
            nullptr);
      },
      nullptr);
  layer.setOpacity(0.5f);
  EXPECT_EQ(implicitAnimationCount(layer), 2) << "outside the group";
  platform::testing::runUntilIdle();
}

TEST_F(Layer, TransformFunctionsMultiplyInThePlatformsOrder) {
  auto t = CATransform3DScale(CATransform3DTranslate(CATransform3DIdentity, 10, 0, 0), 0.5, 0.5, 1);
  EXPECT_EQ(t.m11, 0.5);
  EXPECT_EQ(t.m22, 0.5);
  EXPECT_EQ(t.m33, 1);
  EXPECT_EQ(t.m41, 10) << "the translation is not scaled";
  EXPECT_EQ(t.m42, 0);
  auto u = CATransform3DTranslate(CATransform3DMakeScale(0.5, 0.5, 1), 10, 0, 0);
  EXPECT_EQ(u.m41, 5) << "translating a scale moves in scaled units";
}

// AppKit brings a layer-backed view's layer back to the view's geometry and
// its opacity to the view's alpha value at the commit that ends each pass of
// the run loop, for the views whose frame or bounds was set in it (changed or
// not) and those whose alpha value changed; a view left alone keeps what was
// set on its layer.
TEST_F(Layer, TheCommitAtTheEndOfAPassSyncsTheLayersOfTheViewsTouchedInIt) {
  auto window = makeWindow();
  auto view = alloc<NSView>()->initWithFrame(NSMakeRect(10, 20, 30, 40));
  window->contentView()->addSubview(view);
  auto other = alloc<NSView>()->initWithFrame(NSMakeRect(0, 0, 5, 5));
  window->contentView()->addSubview(other);
  platform::testing::runUntilIdle();
  auto moveLayers = [&] {
    for (auto &v : {view, other}) {
      v->layer()->setAnchorPoint({0.5, 0.5});
      v->layer()->setTransform(CATransform3DMakeScale(2, 2, 1));
      v->layer()->setOpacity(0.3f);
    }
  };
  struct Touch {
    std::function<void()> touch;
    bool syncedAtOnce;
  };
  const Touch touches[] = {
      {[&] { view->setFrame(view->frame()); }, false},
      {[&] {
         view->setFrameOrigin({11, 20});
       },
       true},
      {[&] {
         view->setBoundsOrigin({0, 0});
       },
       true},
      {[&] { view->setAlphaValue(0.75); }, false},
  };
  for (auto &[touch, syncedAtOnce] : touches) {
    moveLayers();
    touch();
    EXPECT_EQ(view->layer()->transform().m11, syncedAtOnce ? 1 : 2);
    platform::testing::runUntilIdle();
    EXPECT_EQ(view->layer()->anchorPoint(), CGPointMake(0, 0));
    EXPECT_EQ(view->layer()->position(), view->frame().origin);
    EXPECT_EQ(view->layer()->transform(), CATransform3DIdentity);
    EXPECT_EQ(view->layer()->opacity(), static_cast<float>(view->alphaValue()));
    EXPECT_EQ(other->layer()->transform().m11, 2) << "left alone";
    EXPECT_EQ(other->layer()->opacity(), 0.3f);
  }
  EXPECT_EQ(view->alphaValue(), 0.75);
  view->setAlphaValue(1.5);
  EXPECT_EQ(view->layer()->opacity(), 1.0f) << "held within the layer's range";
}
