#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "objc/Methods.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "testing/EventTesting.h"
#include "webkit/WKWebView.h"

#include <string>
#include <vector>

using namespace platform::testing;

namespace {
// Notes every mouse message it hears, with the view's name.
template <class Base> class Heard : public Base {
public:
  std::vector<std::string> *log = nullptr;
  std::string name;
  void note(const char *what) { log->push_back(name + " " + what); }
  void mouseDown(const std::shared_ptr<NSEvent> &) override { note("mouseDown"); }
  void mouseUp(const std::shared_ptr<NSEvent> &) override { note("mouseUp"); }
  void rightMouseDown(const std::shared_ptr<NSEvent> &) override { note("rightMouseDown"); }
  void rightMouseDragged(const std::shared_ptr<NSEvent> &) override { note("rightMouseDragged"); }
  void rightMouseUp(const std::shared_ptr<NSEvent> &) override { note("rightMouseUp"); }
  void otherMouseDown(const std::shared_ptr<NSEvent> &) override { note("otherMouseDown"); }
  void otherMouseUp(const std::shared_ptr<NSEvent> &) override { note("otherMouseUp"); }
  void scrollWheel(const std::shared_ptr<NSEvent> &) override { note("scrollWheel"); }
};

class OpaqueView : public NSView {
public:
  bool isOpaque() const override { return true; }
};

// An 800 × 600 window whose content runs under its title bar, key already.
class TitlebarClicks : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = makeWindow(NSMakeRect(100, 300, 800, 600),
                        kStandardStyle | NSWindowStyleMaskFullSizeContentView);
    window->makeKeyAndOrderFront(nullptr);
  }

  template <class View> std::shared_ptr<Heard<View>> addHeard(const char *name, NSRect frame) {
    auto view = alloc<Heard<View>>();
    view->initWithFrame(frame);
    view->log = &heard;
    view->name = name;
    window->contentView()->addSubview(view);
    return view;
  }

  void press(NSEventType down, NSEventType up, NSPoint at, NSPoint by = {0, 0}) {
    double t = CACurrentMediaTime();
    postMouseEvent(down, *window, at, t + 0.1);
    if (down == NSEventTypeLeftMouseDown)
      postMouseEvent(NSEventTypeLeftMouseDragged, *window, {at.x + by.x, at.y + by.y}, t + 0.2);
    postMouseEvent(up, *window, {at.x + by.x, at.y + by.y}, t + 0.3);
    deliverPostedEvents();
  }

  std::shared_ptr<NSWindow> window;
  std::vector<std::string> heard;
};
} // namespace

TEST_F(TitlebarClicks, AWebViewUnderTheTitleBarTakesItsClicksAndTheWindowStays) {
  addHeard<WKWebView>("page", window->contentView()->bounds());
  press(NSEventTypeLeftMouseDown, NSEventTypeLeftMouseUp, {400, 590}, {30, -20});
  EXPECT_EQ(heard, (std::vector<std::string>{"page mouseDown", "page mouseUp"}));
  EXPECT_EQ(window->frame().origin, NSMakePoint(100, 300));
}

// A view that is not opaque leaves the mouse-down to the window's background:
// in the title bar's height it drags the window, below it the view has it.
TEST_F(TitlebarClicks, APlainViewUnderTheTitleBarDragsTheWindowOnlyInTheTitleBarsHeight) {
  addHeard<NSView>("plain", window->contentView()->bounds());
  press(NSEventTypeLeftMouseDown, NSEventTypeLeftMouseUp, {400, 590}, {30, -20});
  EXPECT_TRUE(heard.empty());
  EXPECT_EQ(window->frame().origin, NSMakePoint(130, 280));
  press(NSEventTypeLeftMouseDown, NSEventTypeLeftMouseUp, {400, 500}, {30, -20});
  EXPECT_EQ(heard, (std::vector<std::string>{"plain mouseDown", "plain mouseUp"}));
  EXPECT_EQ(window->frame().origin, NSMakePoint(130, 280));
}

TEST_F(TitlebarClicks, AnOpaqueViewUnderTheTitleBarTakesItsClicks) {
  addHeard<OpaqueView>("opaque", window->contentView()->bounds());
  press(NSEventTypeLeftMouseDown, NSEventTypeLeftMouseUp, {400, 590});
  EXPECT_EQ(heard, (std::vector<std::string>{"opaque mouseDown", "opaque mouseUp"}));
}

TEST_F(TitlebarClicks, TheTitleBarsButtonsStillTakeTheirs) {
  addHeard<WKWebView>("page", window->contentView()->bounds());
  auto close = window->standardWindowButton(NSWindowCloseButton);
  NSRect b = close->bounds();
  NSPoint centre = close->convertPointToView({b.size.width / 2, b.size.height / 2}, nullptr);
  EXPECT_EQ(window->rootView()->hitTest(centre), close);
  press(NSEventTypeLeftMouseDown, NSEventTypeLeftMouseUp, centre);
  EXPECT_TRUE(heard.empty());
  EXPECT_FALSE(window->isVisible());
}

// Without a full-size content view the title bar is above the content and
// has all of its height.
TEST_F(TitlebarClicks, AWindowWhoseContentStopsBelowTheTitleBarKeepsItsHeight) {
  auto plain = makeWindow(NSMakeRect(100, 300, 800, 600));
  EXPECT_TRUE(std::dynamic_pointer_cast<NSTitlebarView>(plain->rootView()->hitTest({400, 614})));
}

TEST_F(TitlebarClicks, TheOtherButtonsAndTheWheelGoToTheViewUnderThemAsTheLeftDoes) {
  auto page = addHeard<WKWebView>("page", window->contentView()->bounds());
  press(NSEventTypeRightMouseDown, NSEventTypeRightMouseUp, {400, 590});
  double t = CACurrentMediaTime();
  postMouseEvent(NSEventTypeRightMouseDown, *window, {400, 300}, t + 0.1);
  postMouseEvent(NSEventTypeRightMouseDragged, *window, {900, 300}, t + 0.2);
  postMouseEvent(NSEventTypeRightMouseUp, *window, {900, 300}, t + 0.3);
  postMouseEvent(NSEventTypeOtherMouseDown, *window, {400, 300}, t + 0.4);
  postMouseEvent(NSEventTypeOtherMouseUp, *window, {400, 300}, t + 0.5);
  postMouseEvent(NSEventTypeScrollWheel, *window, {400, 590}, t + 0.6);
  deliverPostedEvents();
  EXPECT_EQ(heard, (std::vector<std::string>{"page rightMouseDown", "page rightMouseUp",
                                             "page rightMouseDown", "page rightMouseDragged",
                                             "page rightMouseUp", "page otherMouseDown",
                                             "page otherMouseUp", "page scrollWheel"}));
  EXPECT_EQ(window->frame().origin, NSMakePoint(100, 300)) << "only the left button drags";
  EXPECT_EQ(NSApplication::sharedApplication()->currentEvent()->type(), NSEventTypeScrollWheel);
}

// What a view does not handle travels up the responder chain.
TEST_F(TitlebarClicks, AnEventAViewDoesNotHandleGoesToItsSuperview) {
  auto outer = addHeard<NSView>("outer", NSMakeRect(0, 0, 400, 400));
  auto inner = alloc<NSView>();
  inner->initWithFrame(NSMakeRect(10, 10, 100, 100));
  outer->addSubview(inner);
  double t = CACurrentMediaTime();
  postMouseEvent(NSEventTypeScrollWheel, *window, {50, 50}, t + 0.1);
  postMouseEvent(NSEventTypeOtherMouseDown, *window, {50, 50}, t + 0.2);
  deliverPostedEvents();
  EXPECT_EQ(heard, (std::vector<std::string>{"outer scrollWheel", "outer otherMouseDown"}));
}

TEST_F(TitlebarClicks, AViewCanMoveTheWindowUnlessItIsOpaqueOrAWebView) {
  auto answer = [](NSView &view) {
    return platform::sendMessage<bool>(view, "mouseDownCanMoveWindow");
  };
  EXPECT_TRUE(answer(*alloc<NSView>()));
  EXPECT_FALSE(answer(*alloc<OpaqueView>()));
  EXPECT_FALSE(answer(*alloc<WKWebView>()));
}

// In full screen the title bar is the toolbar window's: nothing of the
// window's own height is the title bar's.
TEST_F(TitlebarClicks, InFullScreenTheContentHasAllOfTheWindow) {
  addHeard<NSView>("plain", window->contentView()->bounds())
      ->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  window->toggleFullScreen(nullptr);
  advanceTime(kFullScreenTransitionDuration);
  NSPoint origin = window->frame().origin;
  for (CGFloat y : {10.0, window->frame().size.height - 10})
    press(NSEventTypeLeftMouseDown, NSEventTypeLeftMouseUp, {400, y}, {30, -20});
  EXPECT_EQ(heard, (std::vector<std::string>{"plain mouseDown", "plain mouseUp", "plain mouseDown",
                                             "plain mouseUp"}));
  EXPECT_EQ(window->frame().origin, origin);
}
