#include "HeardTest.h"

#include "appkit/NSControl.h"
#include "appkit/NSScreen.h"
#include "foundation/NSNotificationCenter.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "testing/Defaults.h"
#include "testing/EventTesting.h"

#include <string>
#include <vector>

using namespace platform::testing;

namespace {
// Notes the live resize as a view hears of it.
class ResizeWatchingView : public NSView {
public:
  void viewWillStartLiveResize() override {
    HeardTest::note(std::string("view will start, in live resize ") +
                    (inLiveResize() ? "yes" : "no"));
  }
  void viewDidEndLiveResize() override {
    HeardTest::note(std::string("view did end, in live resize ") + (inLiveResize() ? "yes" : "no"));
  }
};

// The user's mouse on the frame of a window: what the window server posts.
class WindowMouse : public HeardTest {
protected:
  void listen(const std::shared_ptr<NSWindow> &window, const NSNotificationName &name) {
    tokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
        name, window, nullptr, [this, raw = window.get()](NSNotification &n) {
          NSSize size = raw->frame().size;
          heard.push_back(n.name() + " " + std::to_string(int(size.width)) + "x" +
                          std::to_string(int(size.height)) + (raw->inLiveResize() ? " live" : ""));
        }));
  }

  // A press, drags in steps and a release, in window coordinates.
  void drag(const NSWindow &window, NSPoint from, NSPoint by, int steps = 4) {
    double t = CACurrentMediaTime();
    postMouseEvent(NSEventTypeLeftMouseDown, window, from, t);
    for (int i = 1; i <= steps; ++i)
      postMouseEvent(NSEventTypeLeftMouseDragged, window,
                     {from.x + by.x * i / steps, from.y + by.y * i / steps}, t + i / 60.0);
    postMouseEvent(NSEventTypeLeftMouseUp, window, {from.x + by.x, from.y + by.y},
                   t + (steps + 1) / 60.0);
    deliverPostedEvents();
  }

  static NSPoint centreOf(const NSView &view) {
    NSRect b = view.bounds();
    return view.convertPointToView({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2},
                                   nullptr);
  }

  void click(const NSWindow &window, NSPoint at, NSPoint releasedAt, NSInteger clickCount = 1,
             NSEventModifierFlags modifiers = 0) {
    double t = CACurrentMediaTime();
    postMouseEvent(NSEventTypeLeftMouseDown, window, at, t, clickCount, modifiers);
    postMouseEvent(NSEventTypeLeftMouseUp, window, releasedAt, t + 0.1, clickCount, modifiers);
    deliverPostedEvents();
  }
};
} // namespace

TEST_F(WindowMouse, DraggingTheCornerResizesLiveAroundTheTopLeftCorner) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600));
  auto view = alloc<ResizeWatchingView>();
  view->initWithFrame(NSMakeRect(0, 0, 10, 10));
  window->contentView()->addSubview(view);
  for (auto *name :
       {&platform::NSWindowWillStartLiveResizeNotification,
        &platform::NSWindowDidResizeNotification, &platform::NSWindowDidEndLiveResizeNotification})
    listen(window, *name);

  drag(*window, {798, 2}, {-200, -100}, 2);
  EXPECT_EQ(window->frame(), NSMakeRect(100, 200, 600, 728));
  EXPECT_FALSE(window->inLiveResize());
  EXPECT_EQ(heard, (std::vector<std::string>{
                       platform::NSWindowWillStartLiveResizeNotification + " 800x628 live",
                       "view will start, in live resize yes",
                       platform::NSWindowDidResizeNotification + " 700x678 live",
                       platform::NSWindowDidResizeNotification + " 600x728 live",
                       "view did end, in live resize no",
                       platform::NSWindowDidEndLiveResizeNotification + " 600x728"}));
}

TEST_F(WindowMouse, ALiveResizeStopsAtTheMinimumContentSize) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600));
  window->setContentMinSize(NSMakeSize(500, 400));
  drag(*window, {795, 5}, {-600, 600});
  EXPECT_EQ(window->frame(), NSMakeRect(100, 500, 500, 428));
}

struct CornerPress {
  const char *what;
  NSPoint from;
  bool resizes;
};

class CornerPresses : public WindowMouse, public ::testing::WithParamInterface<CornerPress> {};

// The corner is the square of kResizeCornerSize points at the lower right.
TEST_P(CornerPresses, ResizeOnlyInsideTheCornerSquare) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600));
  listen(window, platform::NSWindowWillStartLiveResizeNotification);
  drag(*window, GetParam().from, {-50, -50});
  EXPECT_EQ(heard.size(), GetParam().resizes ? 1u : 0u) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Points, CornerPresses,
    ::testing::Values(CornerPress{"InnerCorner", {800 - kResizeCornerSize, 0}, true},
                      CornerPress{"JustInsideTheTop", {799, kResizeCornerSize - 0.5}, true},
                      CornerPress{"LeftOfIt", {800 - kResizeCornerSize - 0.5, 5}, false},
                      CornerPress{"AboveIt", {795, kResizeCornerSize}, false}),
    [](const auto &info) { return std::string(info.param.what); });

struct NoResize {
  const char *what;
  NSWindowStyleMask style;
  NSPoint from;
};

class PressesThatDoNotResize : public WindowMouse,
                               public ::testing::WithParamInterface<NoResize> {};

TEST_P(PressesThatDoNotResize, LeaveTheSizeAlone) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600), GetParam().style);
  listen(window, platform::NSWindowWillStartLiveResizeNotification);
  drag(*window, GetParam().from, {-100, -100});
  EXPECT_EQ(window->frame().size, window->frameRectForContentRect({{0, 0}, {800, 600}}).size)
      << GetParam().what;
  EXPECT_TRUE(heard.empty()) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(Presses, PressesThatDoNotResize,
                         ::testing::Values(NoResize{"BesideTheCorner", kStandardStyle, {780, 20}},
                                           NoResize{
                                               "NotResizable", NSWindowStyleMaskTitled, {798, 2}}),
                         [](const auto &info) { return std::string(info.param.what); });

TEST_F(WindowMouse, TheTitleBarDragsTheWindow) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600));
  window->makeKeyAndOrderFront(nullptr);
  drag(*window, {400, 614}, {50, -30});
  EXPECT_EQ(window->frame().origin, NSMakePoint(150, 270));
}

TEST_F(WindowMouse, AnOptionClickOnTheZoomButtonZoomsTheWindow) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600));
  window->makeKeyAndOrderFront(nullptr);
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  click(*window, centreOf(*zoom), centreOf(*zoom), 1, NSEventModifierFlagOption);
  EXPECT_EQ(window->frame(), kMainScreenVisibleFrame);
  EXPECT_FALSE(window->styleMask() & NSWindowStyleMaskFullScreen);
  click(*window, centreOf(*zoom), centreOf(*zoom), 1, NSEventModifierFlagOption);
  EXPECT_EQ(window->frame(), NSMakeRect(100, 300, 800, 628));
}

TEST_F(WindowMouse, APlainClickOnTheZoomButtonTakesTheWindowIntoFullScreenAndBack) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600));
  window->makeKeyAndOrderFront(nullptr);
  click(*window, centreOf(*window->standardWindowButton(NSWindowZoomButton)),
        centreOf(*window->standardWindowButton(NSWindowZoomButton)));
  EXPECT_TRUE(window->styleMask() & NSWindowStyleMaskFullScreen);
  EXPECT_EQ(window->frame(), kMainScreenFrame);
  advanceTime(kFullScreenTransitionDuration);
  // The button is in the toolbar window now, where the click goes.
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  auto toolbar = zoom->window();
  ASSERT_NE(toolbar, window);
  click(*toolbar, centreOf(*zoom), centreOf(*zoom));
  EXPECT_FALSE(window->styleMask() & NSWindowStyleMaskFullScreen);
  EXPECT_EQ(window->frame(), NSMakeRect(100, 300, 800, 628));
}

// Without the resizable style the green button has nothing to do; a window
// that cannot go full screen is zoomed by a plain click where it can be.
TEST_F(WindowMouse, AWindowThatCannotGoFullScreenIsNotTakenThere) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600),
                           NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
  window->makeKeyAndOrderFront(nullptr);
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  EXPECT_FALSE(zoom->isEnabled());
  click(*window, centreOf(*zoom), centreOf(*zoom));
  EXPECT_FALSE(window->styleMask() & NSWindowStyleMaskFullScreen);
  EXPECT_EQ(window->frame(), NSMakeRect(100, 300, 800, 628));
}

// A window kept out of full screen by its collection behaviour zooms on a
// plain click of its green button, and toggleFullScreen leaves it.
TEST_F(WindowMouse, TheGreenButtonOfAWindowThatStaysOutOfFullScreenZooms) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600));
  window->setCollectionBehavior(NSWindowCollectionBehaviorFullScreenNone);
  window->makeKeyAndOrderFront(nullptr);
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  click(*window, centreOf(*zoom), centreOf(*zoom));
  EXPECT_FALSE(window->styleMask() & NSWindowStyleMaskFullScreen);
  EXPECT_EQ(window->frame(), kMainScreenVisibleFrame);
  window->toggleFullScreen(nullptr);
  EXPECT_FALSE(window->styleMask() & NSWindowStyleMaskFullScreen);
}

struct DoubleClickCase {
  const char *name;
  const char *setting;
  bool zooms;
  bool minimises;
};

class TitlebarDoubleClick : public WindowMouse,
                            public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(TitlebarDoubleClick, DoesWhatTheUserChose) {
  std::string setting = GetParam().setting ? GetParam().setting : "";
  setUserDefault("AppleActionOnDoubleClick", GetParam().setting ? &setting : nullptr);
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600));
  window->makeKeyAndOrderFront(nullptr);
  click(*window, {400, 614}, {400, 614}, 1);
  click(*window, {400, 614}, {400, 614}, 2);
  EXPECT_EQ(window->frame() == kMainScreenVisibleFrame, GetParam().zooms);
  EXPECT_EQ(window->isMiniaturized(), GetParam().minimises);
  EXPECT_EQ(window->frame().origin == NSMakePoint(100, 300), !GetParam().zooms)
      << "a double-click drags nothing";
}

INSTANTIATE_TEST_SUITE_P(Settings, TitlebarDoubleClick,
                         ::testing::Values(DoubleClickCase{"Unset", nullptr, true, false},
                                           DoubleClickCase{"Maximize", "Maximize", true, false},
                                           DoubleClickCase{"Minimize", "Minimize", false, true},
                                           DoubleClickCase{"Fill", "Fill", true, false},
                                           DoubleClickCase{"None", "None", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(WindowMouse, FillLeavesAWindowThatCannotResize) {
  std::string fill = "Fill";
  setUserDefault("AppleActionOnDoubleClick", &fill);
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600),
                           NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
  window->makeKeyAndOrderFront(nullptr);
  click(*window, {400, 614}, {400, 614}, 2);
  EXPECT_EQ(window->frame(), NSMakeRect(100, 300, 800, 628));
}

class FirstMouseView : public NSView {
public:
  bool accepts = false;
  int downs = 0;
  bool acceptsFirstMouse(const std::shared_ptr<NSEvent> &) override { return accepts; }
  void mouseDown(const std::shared_ptr<NSEvent> &) override { ++downs; }
};

// A click in a window that is not key makes it key and goes no further, but
// where the view under it takes the first mouse; then clicks reach it as
// usual.
TEST_F(WindowMouse, AClickInAnInactiveWindowOnlyActivatesItUnlessTheViewTakesTheFirstMouse) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600));
  auto other = makeWindow(NSMakeRect(900, 300, 300, 300));
  window->orderFront(nullptr);
  other->makeKeyAndOrderFront(nullptr);
  auto view = alloc<FirstMouseView>();
  view->initWithFrame(NSMakeRect(10, 10, 50, 50));
  window->contentView()->addSubview(view);

  NSApplication::sharedApplication()->deactivate();
  click(*window, {20, 20}, {20, 20});
  EXPECT_TRUE(NSApplication::sharedApplication()->isActive());
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(view->downs, 0);
  click(*window, {20, 20}, {20, 20});
  EXPECT_EQ(view->downs, 1);

  other->makeKeyAndOrderFront(nullptr);
  view->accepts = true;
  click(*window, {20, 20}, {20, 20});
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(view->downs, 2);
}

// The title bar, its buttons and the resize corner take the first click.
TEST_F(WindowMouse, TheFrameTakesTheFirstMouse) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600));
  auto other = makeWindow(NSMakeRect(900, 300, 300, 300));
  window->orderFront(nullptr);
  other->makeKeyAndOrderFront(nullptr);
  drag(*window, {400, 614}, {50, -30});
  EXPECT_EQ(window->frame().origin, NSMakePoint(150, 270));

  other->makeKeyAndOrderFront(nullptr);
  auto close = window->standardWindowButton(NSWindowCloseButton);
  click(*window, centreOf(*close), centreOf(*close));
  EXPECT_FALSE(window->isVisible());
}

TEST_F(WindowMouse, AButtonActsOnlyWhenEnabledAndReleasedOverIt) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600));
  window->orderFront(nullptr);
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  NSPoint centre = centreOf(*zoom);
  click(*window, centre, {centre.x + 40, centre.y});
  EXPECT_EQ(window->frame(), NSMakeRect(100, 300, 800, 628));
  zoom->setEnabled(false);
  click(*window, centre, centre);
  EXPECT_EQ(window->frame(), NSMakeRect(100, 300, 800, 628));

  auto minimise = window->standardWindowButton(NSWindowMiniaturizeButton);
  click(*window, centreOf(*minimise), centreOf(*minimise));
  EXPECT_TRUE(window->isMiniaturized());
}

TEST_F(WindowMouse, TheCloseButtonClosesTheWindow) {
  auto window = makeWindow(NSMakeRect(100, 300, 800, 600));
  window->orderFront(nullptr);
  listen(window, platform::NSWindowWillCloseNotification);
  auto close = window->standardWindowButton(NSWindowCloseButton);
  click(*window, centreOf(*close), centreOf(*close));
  EXPECT_FALSE(window->isVisible());
  EXPECT_EQ(heard.size(), 1u);
}
