#include "PlatformTest.h"

#include "objc/AutoreleasePool.h"
#include "objc/Methods.h"
#include "quartzcore/CAMediaTimingFunction.h"
#include "quartzcore/CAMetalLayer.h"
#include "quartzcore/CATransaction.h"

using platform::sendMessage;
using platform::testing::implicitAnimationCount;

namespace {
id classNamed(const char *name) { return reinterpret_cast<id>(objc_getClass(name)); }

template <class T> std::shared_ptr<T> standIn(id object) {
  return objc_cast<T>(NSObject::fromObject(object));
}
} // namespace

using LayerMessages = PlatformTest;

TEST_F(LayerMessages, LayerMakesAnInstanceOfTheClassItIsSentTo) {
  platform::AutoreleaseScope pool;
  id metal = sendMessage<id>(classNamed("CAMetalLayer"), "layer");
  EXPECT_EQ(object_getClass(metal), CAMetalLayer::classObject());
  id plain = sendMessage<id>(classNamed("CALayer"), "layer");
  EXPECT_EQ(object_getClass(plain), CALayer::classObject());
  sendMessage(plain, "addSublayer:", metal);
  EXPECT_EQ(sendMessage<id>(metal, "superlayer"), plain);
  EXPECT_EQ(standIn<CALayer>(plain)->sublayers().at(0), standIn<CALayer>(metal));
}

TEST_F(LayerMessages, PropertiesKeepTheirTypesThroughMessages) {
  platform::AutoreleaseScope pool;
  id layer = sendMessage<id>(classNamed("CAMetalLayer"), "layer");
  sendMessage(layer, "setFrame:", CGRectMake(10, 20, 40, 30));
  sendMessage(layer, "setAnchorPoint:", CGPointMake(0, 1));
  sendMessage(layer, "setOpacity:", 0.25f);
  sendMessage(layer, "setContentsScale:", CGFloat{2});
  CATransform3D moved = CATransform3DTranslate(CATransform3DIdentity, 3, 4, 0);
  sendMessage(layer, "setTransform:", CATransform3DScale(moved, 2, 2, 1));
  sendMessage(layer, "setContentsGravity:", kCAGravityResize);
  CGColorRef colour = CGColorCreateSRGB(0, 0, 0, 0);
  id clear = const_cast<CGColor *>(colour.get())->objcObject();
  sendMessage(layer, "setBackgroundColor:", clear);

  EXPECT_EQ(sendMessage<CGRect>(layer, "frame"), CGRectMake(30, 5, 40, 30));
  EXPECT_EQ(sendMessage<CGPoint>(layer, "position"), CGPointMake(30, 35));
  EXPECT_EQ(sendMessage<float>(layer, "opacity"), 0.25f);
  EXPECT_EQ(sendMessage<CATransform3D>(layer, "transform").m41, 3);
  EXPECT_EQ(sendMessage<CATransform3D>(layer, "transform").m11, 2);
  EXPECT_EQ(sendMessage<CGSize>(layer, "drawableSize"), CGSizeMake(80, 60))
      << "the bounds in pixels until set";
  EXPECT_EQ(standIn<CAMetalLayer>(layer)->contentsGravity(), platform::kCAGravityResize);
  EXPECT_EQ(sendMessage<id>(layer, "backgroundColor"), clear) << "the layer keeps the colour";
}

TEST_F(LayerMessages, TransactionsAreClassMessages) {
  platform::AutoreleaseScope pool;
  id layer = sendMessage<id>(classNamed("CALayer"), "layer");
  id transaction = classNamed("CATransaction");
  sendMessage(transaction, "begin");
  sendMessage(transaction, "setDisableActions:", true);
  EXPECT_TRUE(sendMessage<bool>(transaction, "disableActions"));
  sendMessage(layer, "setPosition:", CGPointMake(5, 5));
  sendMessage(transaction, "commit");
  EXPECT_EQ(CATransaction::depth(), 0);
  EXPECT_EQ(implicitAnimationCount(*standIn<CALayer>(layer)), 0);
  sendMessage(layer, "setPosition:", CGPointMake(6, 6));
  EXPECT_EQ(implicitAnimationCount(*standIn<CALayer>(layer)), 1);
}

TEST_F(LayerMessages, TimingFunctionTakesItsControlPointsAsFloats) {
  platform::AutoreleaseScope pool;
  id function = sendMessage<id>(classNamed("CAMediaTimingFunction"),
                                "functionWithControlPoints::::", 0.25f, 0.1f, 0.75f, 1.0f);
  float point[2];
  standIn<CAMediaTimingFunction>(function)->getControlPointAtIndex(2, point);
  EXPECT_EQ(point[0], 0.75f);
  EXPECT_EQ(point[1], 1.0f);
}
