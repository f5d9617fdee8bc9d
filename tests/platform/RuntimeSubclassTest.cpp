#include "PlatformTest.h"

#include "objc/Methods.h"
#include "objc/message.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "testing/EventTesting.h"

#include <string>
#include <vector>

using platform::sendMessage;

namespace {
// What the view made at run time heard, in order.
std::vector<std::string> *heard;

template <class... A> void sendSuper(id self, SEL selector, A... arguments) {
  objc_super super{self, NSView::classObject()};
  reinterpret_cast<void (*)(id, SEL, A...)>(objc_msg_lookup_super(&super, selector))(self, selector,
                                                                                     arguments...);
}

void layout(id self, SEL selector) {
  heard->push_back("layout");
  sendSuper(self, selector);
}

void mouseDown(id self, SEL selector, id event) {
  CGPoint at = sendMessage<CGPoint>(event, "locationInWindow");
  heard->push_back("down at " + std::to_string(int(at.x)) + "," + std::to_string(int(at.y)));
  sendSuper(self, selector, event);
}

void viewDidMoveToWindow(id self, SEL selector) {
  heard->push_back(sendMessage<id>(self, "window") ? "into a window" : "out of its window");
  sendSuper(self, selector);
}

void viewDidChangeBackingProperties(id self, SEL selector) {
  CGFloat scale = sendMessage<CGFloat>(sendMessage<id>(self, "window"), "backingScaleFactor");
  heard->push_back("backing at scale " + std::to_string(int(scale)));
  sendSuper(self, selector);
}

// Made once: a class lives as long as the process.
Class trackingViewClass() {
  static const Class cls = [] {
    Class c = objc_allocateClassPair(NSView::classObject(), "TrackingView", 0);
    class_addMethod(c, sel_registerName("layout"), reinterpret_cast<IMP>(&layout), "v@:");
    class_addMethod(c, sel_registerName("mouseDown:"), reinterpret_cast<IMP>(&mouseDown), "v@:@");
    class_addMethod(c, sel_registerName("viewDidMoveToWindow"),
                    reinterpret_cast<IMP>(&viewDidMoveToWindow), "v@:");
    class_addMethod(c, sel_registerName("viewDidChangeBackingProperties"),
                    reinterpret_cast<IMP>(&viewDidChangeBackingProperties), "v@:");
    objc_registerClassPair(c);
    return c;
  }();
  return cls;
}

// A C++ subclass further up the responder chain.
struct CountingView : NSView {
  int mouseDowns = 0;
  void mouseDown(const std::shared_ptr<NSEvent> &) override { ++mouseDowns; }
};
} // namespace

using RuntimeSubclass = PlatformTest;

TEST_F(RuntimeSubclass, OfAViewHearsWhatTheStandInTellsViewsAndItsSuperCallsGoOn) {
  std::vector<std::string> seen;
  heard = &seen;
  Class cls = trackingViewClass();
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300));
  window->makeKeyAndOrderFront(nullptr);
  auto content = alloc<CountingView>();
  content->initWithFrame(NSZeroRect);
  window->setContentView(content);

  id view = sendMessage<id>(sendMessage<id>(reinterpret_cast<id>(cls), "alloc"),
                            "initWithFrame:", NSMakeRect(10, 10, 50, 50));
  sendMessage(content->objcObject(), "addSubview:", view);
  sendMessage(view, "setNeedsLayout:", true);
  platform::testing::runUntilIdle();
  platform::testing::postMouseEvent(NSEventTypeLeftMouseDown, *window, NSMakePoint(20, 30),
                                    CACurrentMediaTime());
  platform::testing::deliverPostedEvents();
  platform::testing::addScreen(NSMakeRect(1728, 0, 1920, 1080), NSMakeRect(1728, 0, 1920, 1055),
                               1.0);
  window->setFrameOrigin(NSMakePoint(2000, 100));
  sendMessage(view, "removeFromSuperview");
  sendMessage(view, "release");

  EXPECT_EQ(seen, (std::vector<std::string>{"into a window", "layout", "down at 20,30",
                                            "backing at scale 1", "out of its window"}));
  EXPECT_EQ(content->mouseDowns, 1) << "the super call passed the event up the chain";
}

namespace {
// Lets the views beneath take every click left of x = 30 in its superview.
id hitTestWithAHole(id self, SEL selector, CGPoint point) {
  if (point.x < 30)
    return nullptr;
  objc_super super{self, NSView::classObject()};
  return reinterpret_cast<id (*)(id, SEL, CGPoint)>(objc_msg_lookup_super(&super, selector))(
      self, selector, point);
}

Class holeViewClass() {
  static const Class cls = [] {
    Class c = objc_allocateClassPair(NSView::classObject(), "HoleView", 0);
    class_addMethod(c, sel_registerName("hitTest:"), reinterpret_cast<IMP>(&hitTestWithAHole),
                    "@@:{CGPoint=dd}");
    objc_registerClassPair(c);
    return c;
  }();
  return cls;
}
} // namespace

TEST_F(RuntimeSubclass, OfAViewAnswersHitTestForItselfAndWhatItPassesGoesToTheViewsBeneath) {
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300));
  auto content = alloc<CountingView>();
  content->initWithFrame(NSZeroRect);
  window->setContentView(content);
  auto beneath = alloc<CountingView>();
  beneath->initWithFrame(NSMakeRect(0, 0, 400, 300));
  content->addSubview(beneath);
  id strip = sendMessage<id>(sendMessage<id>(reinterpret_cast<id>(holeViewClass()), "alloc"),
                             "initWithFrame:", NSMakeRect(0, 250, 400, 50));
  sendMessage(content->objcObject(), "addSubview:", strip);
  sendMessage(strip, "release");

  auto root = window->rootView();
  EXPECT_EQ(root->hitTest(NSMakePoint(20, 260)), beneath) << "in the hole";
  auto hit = root->hitTest(NSMakePoint(40, 260));
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(hit->objcObject(), strip);
  EXPECT_EQ(root->hitTest(NSMakePoint(20, 100)), beneath) << "below the strip";
}
