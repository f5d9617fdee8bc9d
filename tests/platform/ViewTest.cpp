#include "PlatformTest.h"

#include "appkit/NSView.h"
#include "objc/Methods.h"
#include "quartzcore/CALayer.h"
#include "quartzcore/CAMetalLayer.h"

namespace {
std::shared_ptr<NSView> view(NSRect frame) { return alloc<NSView>()->initWithFrame(frame); }

class FlippedView : public NSView {
public:
  bool isFlipped() const override { return true; }
};
} // namespace

using View = PlatformTest;

namespace {
id makeMetalBackingLayer(id, SEL) {
  return platform::sendMessage<id>(reinterpret_cast<id>(CAMetalLayer::classObject()), "layer");
}
} // namespace

TEST_F(View, SubviewsAreOrderedBackToFront) {
  auto parent = view(NSMakeRect(0, 0, 100, 100));
  auto a = view(NSZeroRect), b = view(NSZeroRect), c = view(NSZeroRect), d = view(NSZeroRect);
  parent->addSubview(a);
  parent->addSubview(b);
  parent->addSubview(c, NSWindowBelow, a);
  parent->addSubview(d, NSWindowAbove, c);
  EXPECT_EQ(parent->subviews(), (std::vector<std::shared_ptr<NSView>>{c, d, a, b}));
  auto e = view(NSZeroRect), f = view(NSZeroRect);
  parent->addSubview(e, NSWindowBelow, nullptr);
  parent->addSubview(f, NSWindowAbove, nullptr);
  EXPECT_EQ(parent->subviews().front(), e);
  EXPECT_EQ(parent->subviews().back(), f);
  a->removeFromSuperview();
  EXPECT_EQ(a->superview(), nullptr);
  EXPECT_EQ(parent->subviews().size(), 5u);
}

struct AutoresizeCase {
  NSAutoresizingMaskOptions mask;
  NSRect expected;
};

class Autoresizing : public PlatformTest, public ::testing::WithParamInterface<AutoresizeCase> {};

// A 100 × 50 child at (10, 20) in a 200 × 100 parent that grows to 300 × 160.
TEST_P(Autoresizing, SubviewFollowsItsSuperviewByItsMask) {
  auto parent = view(NSMakeRect(0, 0, 200, 100));
  auto child = view(NSMakeRect(10, 20, 100, 50));
  child->setAutoresizingMask(GetParam().mask);
  parent->addSubview(child);
  parent->setFrameSize(NSMakeSize(300, 160));
  EXPECT_EQ(child->frame(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, Autoresizing,
    ::testing::Values(
        AutoresizeCase{NSViewNotSizable, NSMakeRect(10, 20, 100, 50)},
        AutoresizeCase{NSViewWidthSizable | NSViewHeightSizable, NSMakeRect(10, 20, 200, 110)},
        AutoresizeCase{NSViewMinXMargin | NSViewMinYMargin, NSMakeRect(110, 80, 100, 50)},
        AutoresizeCase{NSViewMaxXMargin | NSViewMaxYMargin, NSMakeRect(10, 20, 100, 50)},
        AutoresizeCase{NSViewWidthSizable | NSViewMinYMargin, NSMakeRect(10, 80, 200, 50)},
        // 100 points spread over margin 10 and width 100: 1/11 and 10/11.
        AutoresizeCase{NSViewMinXMargin | NSViewWidthSizable,
                       NSMakeRect(10 + 100.0 / 11, 20, 100 + 1000.0 / 11, 50)}));

TEST_F(View, AutoresizingReachesGrandchildren) {
  auto parent = view(NSMakeRect(0, 0, 200, 100));
  auto child = view(NSMakeRect(0, 0, 200, 100));
  auto grandchild = view(NSMakeRect(0, 0, 200, 100));
  child->setAutoresizingMask(18);
  grandchild->setAutoresizingMask(18);
  parent->addSubview(child);
  child->addSubview(grandchild);
  parent->setFrameSize(NSMakeSize(400, 300));
  EXPECT_EQ(grandchild->frame(), NSMakeRect(0, 0, 400, 300));
}

TEST_F(View, HitTestFindsTheFrontMostDeepestViewAndHonoursFlipping) {
  auto root = view(NSMakeRect(0, 0, 100, 100));
  auto flipped = alloc<FlippedView>()->initWithFrame(NSMakeRect(0, 0, 100, 100));
  auto top = view(NSMakeRect(0, 0, 100, 10));
  auto back = view(NSMakeRect(0, 0, 100, 100));
  root->addSubview(back);
  root->addSubview(flipped);
  flipped->addSubview(top);
  // In the flipped view, y 0..10 is the top strip: root y 90..100.
  EXPECT_EQ(root->hitTest(NSMakePoint(50, 95)), top);
  EXPECT_EQ(root->hitTest(NSMakePoint(50, 5)), flipped);
  flipped->setHidden(true);
  EXPECT_EQ(root->hitTest(NSMakePoint(50, 95)), back);
  EXPECT_EQ(root->hitTest(NSMakePoint(150, 50)), nullptr);
}

TEST_F(View, AMovedBoundsOriginMovesWhatHitTestingFindsAndTheLayersBounds) {
  auto root = view(NSMakeRect(0, 0, 100, 100));
  auto scrolled = view(NSMakeRect(0, 0, 100, 100));
  auto inside = view(NSMakeRect(50, 0, 10, 100));
  root->addSubview(scrolled);
  scrolled->addSubview(inside);
  scrolled->setWantsLayer(true);
  scrolled->setBoundsOrigin(NSMakePoint(40, 0));
  EXPECT_EQ(scrolled->bounds(), NSMakeRect(40, 0, 100, 100));
  EXPECT_EQ(root->hitTest(NSMakePoint(15, 50)), inside) << "bounds x 55";
  EXPECT_EQ(root->hitTest(NSMakePoint(55, 50)), scrolled);
  EXPECT_EQ(scrolled->layer()->bounds(), NSMakeRect(40, 0, 100, 100));
}

TEST_F(View, EachFrameChangePutsTheBackingLayerBackToTheViewsGeometry) {
  auto v = view(NSMakeRect(10, 20, 30, 40));
  EXPECT_EQ(v->layer(), nullptr);
  v->setWantsLayer(true);
  ASSERT_NE(v->layer(), nullptr);
  EXPECT_EQ(v->layer()->anchorPoint(), CGPointMake(0, 0));
  EXPECT_EQ(v->layer()->frame(), NSMakeRect(10, 20, 30, 40));
  v->setFrame(NSMakeRect(5, 6, 70, 80));
  EXPECT_EQ(v->layer()->bounds(), NSMakeRect(0, 0, 70, 80));
  EXPECT_EQ(v->layer()->position(), CGPointMake(5, 6));
  // What is done to the layer itself lasts until the view's next frame
  // change, and only its geometry goes.
  auto &layer = *v->layer();
  layer.setAnchorPoint({0.5, 0.5});
  layer.setPosition({40, 46});
  layer.setTransform(CATransform3DMakeScale(2, 2, 1));
  layer.setOpacity(0.5);
  v->setFrame(NSMakeRect(5, 6, 70, 80));
  EXPECT_EQ(layer.position(), CGPointMake(40, 46)) << "the same frame is no change";
  v->setFrameOrigin(NSMakePoint(0, 0));
  EXPECT_EQ(layer.anchorPoint(), CGPointMake(0, 0));
  EXPECT_EQ(layer.position(), CGPointMake(0, 0));
  EXPECT_EQ(layer.transform(), CATransform3DIdentity);
  EXPECT_EQ(layer.opacity(), 0.5f);
  EXPECT_EQ(platform::testing::implicitAnimationCount(layer), 0);
}

TEST_F(View, ConvertsPointsBetweenViewsOfAWindow) {
  auto window = makeWindow(NSMakeRect(0, 0, 400, 300));
  auto content = window->contentView();
  auto child = alloc<FlippedView>()->initWithFrame(NSMakeRect(50, 100, 100, 100));
  content->addSubview(child);
  EXPECT_EQ(child->convertPointFromView(NSMakePoint(60, 190), nullptr), NSMakePoint(10, 10));
  EXPECT_EQ(child->convertPointToView(NSMakePoint(10, 10), content), NSMakePoint(60, 190));
}

TEST_F(View, LayoutRunsOnTheNextTurnForViewsThatAskForIt) {
  struct CountingView : NSView {
    int layouts = 0;
    void layout() override { ++layouts; }
  };
  auto window = makeWindow();
  auto v = alloc<CountingView>();
  v->initWithFrame(NSMakeRect(0, 0, 10, 10));
  window->contentView()->addSubview(v);
  v->setNeedsLayout(true);
  v->setNeedsLayout(true);
  EXPECT_EQ(v->layouts, 0);
  platform::testing::runMainLoopUntil([&] { return !v->needsLayout(); }, "layout");
  EXPECT_EQ(v->layouts, 1);
  v->setFrameSize(NSMakeSize(20, 20));
  v->layoutSubtreeIfNeeded();
  EXPECT_EQ(v->layouts, 2);
}

TEST_F(View, EveryViewInAWindowHasABackingLayerWhateverItsWantsLayerSays) {
  auto window = makeWindow(NSMakeRect(0, 0, 400, 300));
  auto parent = view(NSMakeRect(10, 20, 200, 100));
  auto child = view(NSMakeRect(5, 6, 30, 40));
  parent->addSubview(child);
  EXPECT_EQ(child->layer(), nullptr) << "not in a window yet";

  window->contentView()->addSubview(parent);
  for (auto &v : {window->rootView(), window->contentView(), parent, child}) {
    ASSERT_NE(v->layer(), nullptr);
    EXPECT_FALSE(v->wantsLayer());
    EXPECT_EQ(v->layer()->frame(), v->frame());
    EXPECT_EQ(v->layer()->anchorPoint(), CGPointMake(0, 0));
  }
  auto layer = child->layer();
  child->setWantsLayer(false);
  EXPECT_EQ(child->layer(), layer) << "the window keeps its views layer-backed";

  parent->setWantsLayer(true);
  parent->removeFromSuperview();
  EXPECT_NE(parent->layer(), nullptr) << "it asked for its layer";
  EXPECT_TRUE(parent->wantsLayer());
  EXPECT_EQ(child->layer(), nullptr) << "out of the window, a view without wantsLayer has none";
}

TEST_F(View, ABackingLayerComesFromTheMakeBackingLayerMessage) {
  Class cls = objc_allocateClassPair(NSView::classObject(), "MetalBackedView", 0);
  class_addMethod(cls, sel_registerName("makeBackingLayer"),
                  reinterpret_cast<IMP>(&makeMetalBackingLayer), "@@:");
  platform::testing::registerClass(cls);
  auto window = makeWindow(NSMakeRect(0, 0, 400, 300));
  id made = platform::sendMessage<id>(platform::sendMessage<id>(reinterpret_cast<id>(cls), "alloc"),
                                      "initWithFrame:", NSMakeRect(0, 0, 50, 50));
  platform::sendMessage(window->contentView()->objcObject(), "addSubview:", made);
  auto added = window->contentView()->subviews().back();
  platform::sendMessage(made, "release");
  ASSERT_NE(added->layer(), nullptr);
  EXPECT_TRUE(added->layer()->isKindOfClass(CAMetalLayer::classObject()));
}
