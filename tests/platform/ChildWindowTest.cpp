#include "PlatformTest.h"

#include "appkit/WindowOrdering.h"
#include "objc/Methods.h"
#include "testing/Defaults.h"

using namespace platform::testing;
using ChildWindow = PlatformTest;

namespace {
using Windows = std::vector<std::shared_ptr<NSWindow>>;
}

TEST_F(ChildWindow, StaysDirectlyBelowOrAboveItsParent) {
  auto other = makeWindow(), parent = makeWindow();
  auto below = makeWindow(NSMakeRect(0, 0, 10, 10), NSWindowStyleMaskBorderless);
  auto above = makeWindow(NSMakeRect(0, 0, 10, 10), NSWindowStyleMaskBorderless);
  parent->makeKeyAndOrderFront(nullptr);
  other->makeKeyAndOrderFront(nullptr);
  parent->addChildWindow(below, NSWindowBelow);
  parent->addChildWindow(above, NSWindowAbove);
  EXPECT_EQ(platform::orderedWindows(), (Windows{other, above, parent, below}));
  EXPECT_EQ(parent->childWindows(), (Windows{below, above}));
  EXPECT_EQ(below->parentWindow(), parent);

  parent->orderFront(nullptr);
  EXPECT_EQ(platform::orderedWindows(), (Windows{above, parent, below, other}));
  below->orderFront(nullptr);
  EXPECT_EQ(platform::orderedWindows(), (Windows{above, parent, below, other}))
      << "a child keeps to its parent";
  parent->orderOut(nullptr);
  EXPECT_EQ(platform::orderedWindows(), (Windows{other}));
  parent->orderFront(nullptr);
  EXPECT_EQ(platform::orderedWindows(), (Windows{above, parent, below, other}));
}

TEST_F(ChildWindow, AddedToAWindowOffScreenWaitsForItsParent) {
  auto parent = makeWindow();
  auto child = makeWindow(NSMakeRect(0, 0, 10, 10), NSWindowStyleMaskBorderless);
  parent->addChildWindow(child, NSWindowBelow);
  EXPECT_FALSE(child->isVisible());
  parent->makeKeyAndOrderFront(nullptr);
  EXPECT_EQ(platform::orderedWindows(), (Windows{parent, child}));
}

TEST_F(ChildWindow, MovesWithItsParentButNotWithAResize) {
  auto parent = makeWindow(NSMakeRect(100, 100, 800, 600));
  auto child = makeWindow(NSMakeRect(74, 74, 852, 680), NSWindowStyleMaskBorderless);
  parent->addChildWindow(child, NSWindowBelow);
  parent->setFrameOrigin(NSMakePoint(130, 90));
  EXPECT_EQ(child->frame(), NSMakeRect(104, 64, 852, 680));
  parent->setFrame(NSMakeRect(130, 90, 500, 400), true);
  EXPECT_EQ(child->frame(), NSMakeRect(104, 64, 852, 680));
  child->setFrameOrigin(NSMakePoint(0, 0));
  EXPECT_EQ(parent->frame().origin, NSMakePoint(130, 90)) << "a parent does not follow its child";
}

TEST_F(ChildWindow, RemovedOrClosedItIsOnItsOwn) {
  auto parent = makeWindow(NSMakeRect(100, 100, 800, 600));
  auto child = makeWindow(NSMakeRect(0, 0, 10, 10), NSWindowStyleMaskBorderless);
  parent->makeKeyAndOrderFront(nullptr);
  parent->addChildWindow(child, NSWindowBelow);
  parent->removeChildWindow(child);
  EXPECT_TRUE(parent->childWindows().empty());
  EXPECT_EQ(child->parentWindow(), nullptr);
  parent->setFrameOrigin(NSMakePoint(0, 0));
  EXPECT_EQ(child->frame().origin, NSMakePoint(0, 0));
  EXPECT_TRUE(child->isVisible()) << "removing a child leaves it where it is";

  parent->addChildWindow(child, NSWindowBelow);
  child->close();
  EXPECT_TRUE(parent->childWindows().empty());
  EXPECT_FALSE(child->isVisible());
}

// Ordering a child out detaches it; one already off screen with its
// minimised parent is not ordered out again and comes back with it.
TEST_F(ChildWindow, LeavesItsParentWhenOrderedOutWhileOnScreen) {
  auto parent = makeWindow();
  auto child = makeWindow(NSMakeRect(120, 120, 100, 100), NSWindowStyleMaskBorderless);
  parent->makeKeyAndOrderFront(nullptr);
  parent->addChildWindow(child, NSWindowBelow);
  parent->miniaturize(nullptr);
  advanceTime(kMiniaturizeDuration);
  child->close();
  EXPECT_EQ(child->parentWindow(), parent);
  parent->deminiaturize(nullptr);
  EXPECT_TRUE(child->isVisible()) << "shown again with its parent";

  child->orderOut(nullptr);
  EXPECT_TRUE(parent->childWindows().empty());
  parent->addChildWindow(child, NSWindowBelow);
  child->orderWindow(NSWindowOut, 0);
  EXPECT_TRUE(parent->childWindows().empty());
  EXPECT_FALSE(child->isVisible());
}

// Close gives up the reference +alloc handed out, unless told not to.
TEST_F(ChildWindow, CloseReleasesAWindowMadeByAllocOnceUnlessToldNotTo) {
  for (bool released : {true, false}) {
    SCOPED_TRACE(released);
    std::weak_ptr<NSObject> gone;
    {
      platform::AutoreleaseScope pool;
      id made = platform::sendMessage<id>(
          platform::sendMessage<id>(reinterpret_cast<id>(NSWindow::classObject()), "alloc"),
          "initWithContentRect:styleMask:backing:defer:", NSMakeRect(0, 0, 100, 100),
          NSWindowStyleMaskBorderless, NSBackingStoreBuffered, false);
      platform::sendMessage(made, "setReleasedWhenClosed:", released);
      platform::sendMessage(made, "orderFront:", static_cast<id>(nullptr));
      gone = NSObject::fromObject(made);
      platform::sendMessage(made, "close");
      if (!released)
        platform::sendMessage(made, "release");
    }
    EXPECT_TRUE(gone.expired());
  }
}

TEST_F(ChildWindow, PlainPropertiesKeepWhatIsSet) {
  auto window = makeWindow();
  EXPECT_TRUE(window->isReleasedWhenClosed());
  EXPECT_EQ(window->alphaValue(), 1.0);
  EXPECT_FALSE(window->ignoresMouseEvents());
  EXPECT_EQ(window->animationBehavior(), NSWindowAnimationBehaviorDefault);
  window->setReleasedWhenClosed(false);
  window->setAlphaValue(0);
  window->setIgnoresMouseEvents(true);
  window->setAnimationBehavior(NSWindowAnimationBehaviorNone);
  window->setCollectionBehavior(NSWindowCollectionBehaviorTransient |
                                NSWindowCollectionBehaviorFullScreenAuxiliary);
  window->setLevel(NSFloatingWindowLevel);
  EXPECT_FALSE(window->isReleasedWhenClosed());
  EXPECT_EQ(window->alphaValue(), 0.0);
  EXPECT_TRUE(window->ignoresMouseEvents());
  EXPECT_EQ(window->animationBehavior(), NSWindowAnimationBehaviorNone);
  EXPECT_EQ(window->collectionBehavior(),
            NSWindowCollectionBehaviorTransient | NSWindowCollectionBehaviorFullScreenAuxiliary);
  EXPECT_EQ(window->level(), NSFloatingWindowLevel);
}
