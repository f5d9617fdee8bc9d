#include "PlatformTest.h"

#include "appkit/NSAnimationContext.h"
#include "appkit/NSView.h"
#include "quartzcore/CALayer.h"
#include "quartzcore/CATransaction.h"
#include "quartzcore/CATransform3D.h"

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
