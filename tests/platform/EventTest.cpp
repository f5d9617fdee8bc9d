#include "PlatformTest.h"

#include "appkit/NSEvent.h"
#include "foundation/NSRunLoop.h"
#include "foundation/NSTimer.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "testing/EventTesting.h"

#include <string>
#include <vector>

using platform::testing::deliverPostedEvents;
using platform::testing::postMouseEvent;

namespace {
// Notes every mouse event that reaches it, by name.
class RecordingView : public NSView {
public:
  std::vector<std::string> seen;
  void mouseDown(const std::shared_ptr<NSEvent> &) override { seen.push_back("down"); }
  void mouseDragged(const std::shared_ptr<NSEvent> &) override { seen.push_back("dragged"); }
  void mouseUp(const std::shared_ptr<NSEvent> &) override { seen.push_back("up"); }
};

// Drags its window, as a title bar does.
class DraggingView : public NSView {
public:
  void mouseDown(const std::shared_ptr<NSEvent> &event) override {
    window()->performWindowDragWithEvent(event);
  }
};

template <class View> std::shared_ptr<View> addView(NSView &parent, NSRect frame) {
  auto view = alloc<View>();
  view->initWithFrame(frame);
  parent.addSubview(view);
  return view;
}
} // namespace

using Events = PlatformTest;

TEST_F(Events, CarryTheirWindowAndWhereTheMouseWasInItAndOnScreen) {
  auto window = makeWindow(NSMakeRect(100, 200, 800, 600));
  auto event =
      NSEvent::mouseEventWithType(NSEventTypeLeftMouseDown, NSMakePoint(30, 40),
                                  NSEventModifierFlagOption, 1000.5, window->windowNumber(), 2);
  EXPECT_EQ(event->window(), window);
  EXPECT_EQ(event->locationInWindow(), NSMakePoint(30, 40));
  EXPECT_EQ(event->locationOnScreen(), NSMakePoint(130, 240));
  EXPECT_EQ(event->timestamp(), 1000.5);
  EXPECT_EQ(event->type(), NSEventTypeLeftMouseDown);
  EXPECT_EQ(event->modifierFlags(), NSEventModifierFlagOption);
  EXPECT_EQ(event->clickCount(), 2);
  auto stray = NSEvent::mouseEventWithType(NSEventTypeLeftMouseUp, NSMakePoint(5, 6), 0, 0, 0, 1);
  EXPECT_EQ(stray->window(), nullptr);
  EXPECT_EQ(stray->locationOnScreen(), NSMakePoint(5, 6));
}

TEST_F(Events, MouseDownGoesToTheHitViewAndItsDragAndUpFollowIt) {
  auto window = makeWindow();
  window->makeKeyAndOrderFront(nullptr);
  auto target = addView<RecordingView>(*window->contentView(), NSMakeRect(10, 10, 50, 50));
  auto other = addView<RecordingView>(*window->contentView(), NSMakeRect(100, 10, 50, 50));
  double t = CACurrentMediaTime();
  postMouseEvent(NSEventTypeLeftMouseDown, *window, NSMakePoint(20, 20), t);
  postMouseEvent(NSEventTypeLeftMouseDragged, *window, NSMakePoint(120, 20), t);
  postMouseEvent(NSEventTypeLeftMouseUp, *window, NSMakePoint(120, 20), t);
  deliverPostedEvents();
  EXPECT_EQ(target->seen, (std::vector<std::string>{"down", "dragged", "up"}));
  EXPECT_TRUE(other->seen.empty());
}

TEST_F(Events, AHiddenViewAndItsSubviewsTakeNoClicksWhatLiesBehindDoes) {
  auto window = makeWindow();
  window->makeKeyAndOrderFront(nullptr);
  auto behind = addView<RecordingView>(*window->contentView(), NSMakeRect(10, 10, 100, 100));
  auto hidden = addView<RecordingView>(*window->contentView(), NSMakeRect(10, 10, 100, 100));
  auto inside = addView<RecordingView>(*hidden, NSMakeRect(0, 0, 50, 50));
  hidden->setHidden(true);
  double t = CACurrentMediaTime();
  for (NSPoint at : {NSMakePoint(20, 20), NSMakePoint(90, 90)}) {
    postMouseEvent(NSEventTypeLeftMouseDown, *window, at, t);
    postMouseEvent(NSEventTypeLeftMouseUp, *window, at, t);
  }
  deliverPostedEvents();
  EXPECT_EQ(behind->seen, (std::vector<std::string>{"down", "up", "down", "up"}));
  EXPECT_TRUE(hidden->seen.empty());
  EXPECT_TRUE(inside->seen.empty());

  hidden->setHidden(false);
  postMouseEvent(NSEventTypeLeftMouseDown, *window, NSMakePoint(20, 20), t);
  deliverPostedEvents();
  EXPECT_EQ(inside->seen, std::vector<std::string>{"down"});
}

TEST_F(Events, UnhandledMouseDownTravelsUpTheResponderChain) {
  auto window = makeWindow();
  window->makeKeyAndOrderFront(nullptr);
  auto parent = addView<RecordingView>(*window->contentView(), NSMakeRect(10, 10, 100, 100));
  addView<NSView>(*parent, NSMakeRect(0, 0, 50, 50));
  postMouseEvent(NSEventTypeLeftMouseDown, *window, NSMakePoint(20, 20), CACurrentMediaTime());
  deliverPostedEvents();
  EXPECT_EQ(parent->seen, std::vector<std::string>{"down"});
}

TEST_F(Events, ManualTimeMovesToEachEventsTimestamp) {
  auto window = makeWindow();
  window->makeKeyAndOrderFront(nullptr);
  double t = CACurrentMediaTime();
  postMouseEvent(NSEventTypeLeftMouseDown, *window, NSMakePoint(20, 20), t + 0.5);
  postMouseEvent(NSEventTypeLeftMouseUp, *window, NSMakePoint(20, 20), t + 0.75);
  auto first = platform::NSApp->nextEventMatchingMask(NSEventMaskAny, NSDate::distantFuture(),
                                                      platform::NSDefaultRunLoopMode, true);
  EXPECT_EQ(first->type(), NSEventTypeLeftMouseDown);
  EXPECT_EQ(CACurrentMediaTime(), t + 0.5);
  EXPECT_EQ(platform::NSApp->nextEventMatchingMask(NSEventMaskAny, NSDate::distantPast(),
                                                   platform::NSDefaultRunLoopMode, true),
            nullptr);
  EXPECT_EQ(platform::NSApp->nextEventMatchingMask(NSEventMaskLeftMouseDown, NSDate{t + 2},
                                                   platform::NSDefaultRunLoopMode, false),
            nullptr);
  EXPECT_EQ(CACurrentMediaTime(), t + 2);
  EXPECT_EQ(platform::NSApp
                ->nextEventMatchingMask(NSEventMaskLeftMouseUp, NSDate::distantFuture(),
                                        platform::NSDefaultRunLoopMode, true)
                ->type(),
            NSEventTypeLeftMouseUp);
}

TEST_F(Events, ApplicationRunSendsEventsOnUntilStopped) {
  auto window = makeWindow();
  window->makeKeyAndOrderFront(nullptr);
  auto target = addView<RecordingView>(*window->contentView(), NSMakeRect(0, 0, 100, 100));
  postMouseEvent(NSEventTypeLeftMouseDown, *window, NSMakePoint(20, 20), CACurrentMediaTime());
  platform::dispatchAsync(dispatch_get_main_queue(), [] { platform::NSApp->stop(nullptr); });
  platform::NSApp->run();
  EXPECT_EQ(target->seen, std::vector<std::string>{"down"});
}

TEST_F(Events, WindowDragMovesTheWindowInTheTrackingModeUntilTheMouseGoesUp) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  window->makeKeyAndOrderFront(nullptr);
  NSPoint origin = window->frame().origin;
  addView<DraggingView>(*window->contentView(), NSMakeRect(0, 0, 800, 600));
  auto loop = NSRunLoop::mainRunLoop();

  std::vector<NSRunLoopMode> commonModeFirings;
  loop->addTimer(
      NSTimer::timerWithTimeInterval(
          0.25, true, [&](NSTimer &) { commonModeFirings.push_back(loop->currentMode()); }),
      platform::NSRunLoopCommonModes);
  bool defaultModeFired = false;
  auto defaultModeTimer =
      NSTimer::timerWithTimeInterval(0.375, false, [&](NSTimer &) { defaultModeFired = true; });
  loop->addTimer(defaultModeTimer, platform::NSDefaultRunLoopMode);

  double t = CACurrentMediaTime();
  postMouseEvent(NSEventTypeLeftMouseDown, *window, NSMakePoint(100, 100), t + 0.25);
  postMouseEvent(NSEventTypeLeftMouseDragged, *window, NSMakePoint(130, 80), t + 0.5);
  postMouseEvent(NSEventTypeLeftMouseDragged, *window, NSMakePoint(150, 60), t + 0.75);
  postMouseEvent(NSEventTypeLeftMouseUp, *window, NSMakePoint(150, 60), t + 1.0);
  // After the mouse went up nothing moves the window any more.
  postMouseEvent(NSEventTypeLeftMouseDragged, *window, NSMakePoint(400, 400), t + 1.0);
  deliverPostedEvents();

  EXPECT_EQ(window->frame().origin, NSMakePoint(origin.x + 50, origin.y - 40));
  // The first firing comes before the mouse-down, the rest while the drag tracks.
  EXPECT_EQ(commonModeFirings, (std::vector<NSRunLoopMode>{platform::NSDefaultRunLoopMode,
                                                           platform::NSEventTrackingRunLoopMode,
                                                           platform::NSEventTrackingRunLoopMode,
                                                           platform::NSEventTrackingRunLoopMode}));
  EXPECT_FALSE(defaultModeFired);
  EXPECT_TRUE(defaultModeTimer->isValid());
  platform::testing::advanceTime(0);
  EXPECT_TRUE(defaultModeFired);
}
