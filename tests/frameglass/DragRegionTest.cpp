#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ViewTrees.h"

#include "appkit/NSEvent.h"
#include "objc/Methods.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "testing/EventTesting.h"
#include "webkit/WKWebView.h"

#include <limits>
#include <optional>

namespace {
bool isDragView(const std::shared_ptr<NSView> &view) {
  return view->isKindOfClass(NSClassFromString("VantorNativeDragView")) &&
         view->identifier() == "VantorNativeDragView";
}

std::vector<std::shared_ptr<NSView>> dragViewsOf(const NSView &content) {
  std::vector<std::shared_ptr<NSView>> found;
  for (auto &subview : content.subviews())
    if (isDragView(subview))
      found.push_back(subview);
  return found;
}

bool setStrip(NSWindow &window, double leftInset, double height) {
  return frameglass().setNativeWindowDragRegion(window.handle(), leftInset, height);
}

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

struct StripCase {
  const char *name;
  bool flipped;
  double leftInset, height;
  std::optional<NSRect> frame;
};

class DragStrip : public PlatformTest, public ::testing::WithParamInterface<StripCase> {};
} // namespace

TEST_P(DragStrip, HangsFromTheTopOfThe800By600ContentView) {
  const auto &c = GetParam();
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  if (c.flipped)
    window->setContentView(makeView<FlippedView>());
  auto content = window->contentView();
  auto webView = addView<WKWebView>(*content, content->bounds());
  bool result = callFromHostThread([&] { return setStrip(*window, c.leftInset, c.height); });
  EXPECT_EQ(result, c.frame.has_value());
  auto dragViews = dragViewsOf(*content);
  if (!c.frame) {
    EXPECT_TRUE(dragViews.empty());
    return;
  }
  ASSERT_EQ(dragViews.size(), 1u);
  EXPECT_EQ(NSStringFromClass(dragViews[0]->objcClass()), "VantorNativeDragView");
  EXPECT_EQ(dragViews[0]->frame(), *c.frame);
  EXPECT_EQ(dragViews[0]->autoresizingMask(),
            c.flipped ? NSViewWidthSizable : NSViewWidthSizable | NSViewMinYMargin);
  EXPECT_EQ(content->subviews().back(), dragViews[0]);
  EXPECT_FALSE(platform::sendMessage<bool>(*dragViews[0], "isOpaque"))
      << "AppKit draws what lies beneath";
  SEL drawRect = sel_registerName("drawRect:");
  EXPECT_EQ(class_getMethodImplementation(dragViews[0]->objcClass(), drawRect),
            class_getMethodImplementation(NSView::classObject(), drawRect))
      << "nothing of its own to draw";
  EXPECT_TRUE(platform::sendMessage<bool>(*dragViews[0], "acceptsFirstMouse:", nullptr));
}

std::string stripName(const ::testing::TestParamInfo<StripCase> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Geometry, DragStrip,
    ::testing::Values(
        StripCase{"Standard", false, 80, 28, NSMakeRect(80, 572, 720, 28)},
        StripCase{"Flipped", true, 80, 28, NSMakeRect(80, 0, 720, 28)},
        StripCase{"NegativeInset", false, -10, 28, NSMakeRect(0, 572, 800, 28)},
        StripCase{"NaNInset", false, kNaN, 28, std::nullopt},
        StripCase{"TallerThanContent", false, 0, 700, NSMakeRect(0, 0, 800, 700)},
        StripCase{"AlmostAsTallAsContent", false, 0, 599.5, NSMakeRect(0, 0.5, 800, 599.5)},
        StripCase{"HalfAPointTall", false, 80, 0.5, NSMakeRect(80, 599.5, 720, 0.5)},
        StripCase{"HalfAPointInset", false, 0.5, 28, NSMakeRect(0.5, 572, 799.5, 28)},
        StripCase{"HalfAPointWide", false, 799.5, 28, NSMakeRect(799.5, 572, 0.5, 28)},
        StripCase{"ZeroHeight", false, 80, 0, std::nullopt},
        StripCase{"NegativeHeight", false, 80, -5, std::nullopt},
        StripCase{"NaNHeight", false, 80, kNaN, std::nullopt},
        StripCase{"InsetAtTheRightEdge", false, 800, 28, std::nullopt},
        StripCase{"InsetBeyondTheRightEdge", false, 900, 28, std::nullopt}),
    stripName);

using DragRegion = PlatformTest;

TEST_F(DragRegion, LaterCallsMoveAndResizeTheSameViewInItsPlace) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  auto content = window->contentView();
  ASSERT_TRUE(setStrip(*window, 80, 28));
  auto strip = dragViewsOf(*content).at(0);
  auto later = addView(*content);
  EXPECT_TRUE(setStrip(*window, 10, 40));
  EXPECT_EQ(dragViewsOf(*content), std::vector{strip});
  EXPECT_EQ(strip->frame(), NSMakeRect(10, 560, 790, 40));
  EXPECT_EQ(content->subviews().back(), later);
  EXPECT_FALSE(setStrip(*window, 10, -5));
  EXPECT_EQ(strip->frame(), NSMakeRect(10, 560, 790, 40));
}

TEST_F(DragRegion, LookAlikesAreNotReused) {
  auto window = makeWindow();
  auto content = window->contentView();
  ASSERT_TRUE(setStrip(*window, 80, 28));
  auto retagged = dragViewsOf(*content).at(0);
  retagged->setIdentifier("SomethingElse");
  auto plainWithTheTag = addView(*content);
  plainWithTheTag->setIdentifier("VantorNativeDragView");
  EXPECT_TRUE(setStrip(*window, 80, 28));
  auto dragViews = dragViewsOf(*content);
  ASSERT_EQ(dragViews.size(), 1u);
  EXPECT_NE(dragViews[0], retagged);
  EXPECT_EQ(content->subviews().size(), 3u);
}

TEST_F(DragRegion, AStripMovedDeeperIsNotFoundAndANewOneIsMade) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  auto content = window->contentView();
  ASSERT_TRUE(setStrip(*window, 80, 28));
  auto old = dragViewsOf(*content).at(0);
  auto holder = addView(*content, content->bounds());
  holder->addSubview(old);
  EXPECT_TRUE(callFromHostThread([&] { return setStrip(*window, 10, 40); }));
  auto strips = dragViewsOf(*content);
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_NE(strips[0], old);
  EXPECT_EQ(strips[0]->frame(), NSMakeRect(10, 560, 790, 40));
  EXPECT_EQ(old->superview(), holder);
  EXPECT_EQ(old->frame(), NSMakeRect(80, 572, 720, 28));
}

TEST_F(DragRegion, AWindowWithoutAContentViewFails) {
  auto window = makeWindow();
  window->setContentView(nullptr);
  EXPECT_FALSE(callFromHostThread([&] { return setStrip(*window, 80, 28); }));
  EXPECT_FALSE(setStrip(*window, 80, 28));
  EXPECT_EQ(window->rootView()->subviews().size(), 1u) << "only the title bar";
}

// However the window grows or shrinks, the strip stays along the top edge.
TEST_F(DragRegion, StripWidensWithTheWindowAndStaysHungFromTheTop) {
  for (bool flipped : {false, true}) {
    auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
    if (flipped)
      window->setContentView(makeView<FlippedView>());
    ASSERT_TRUE(setStrip(*window, 80, 28));
    auto strip = dragViewsOf(*window->contentView()).at(0);
    for (NSSize size : {NSMakeSize(1000, 900), NSMakeSize(500, 300), NSMakeSize(800, 600)}) {
      window->setContentSize(size);
      EXPECT_EQ(strip->frame(), NSMakeRect(80, flipped ? 0 : size.height - 28, size.width - 80, 28))
          << (flipped ? "flipped " : "") << size.width << "x" << size.height;
    }
  }
}

struct DoubleClick {
  const char *name;
  const char *setting;
  // The window fills the screen's visible frame, which is also its zoomed
  // frame.
  bool zooms;
  bool minimises;
};

class DragStripDoubleClick : public PlatformTest,
                             public ::testing::WithParamInterface<DoubleClick> {};

// A double-click does what the user chose for a title bar, and drags
// nothing.
TEST_P(DragStripDoubleClick, DoesWhatTheUserChoseForTheTitleBar) {
  using platform::testing::postMouseEvent;
  std::string setting = GetParam().setting ? GetParam().setting : "";
  platform::testing::setUserDefault("AppleActionOnDoubleClick",
                                    GetParam().setting ? &setting : nullptr);
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  window->makeKeyAndOrderFront(nullptr);
  ASSERT_TRUE(callFromHostThread([&] { return setStrip(*window, 80, 28); }));
  NSRect before = window->frame();
  double t = CACurrentMediaTime();
  for (NSInteger clicks : {1, 2}) {
    postMouseEvent(NSEventTypeLeftMouseDown, *window, NSMakePoint(400, 590), t + 0.1 * clicks,
                   clicks);
    postMouseEvent(NSEventTypeLeftMouseUp, *window, NSMakePoint(400, 590), t + 0.1 * clicks + 0.05,
                   clicks);
  }
  platform::testing::deliverPostedEvents();
  EXPECT_EQ(window->isZoomed(), GetParam().zooms);
  EXPECT_EQ(window->isMiniaturized(), GetParam().minimises);
  if (!GetParam().zooms) {
    EXPECT_EQ(window->frame(), before);
  }
}

INSTANTIATE_TEST_SUITE_P(Settings, DragStripDoubleClick,
                         ::testing::Values(DoubleClick{"Unset", nullptr, true, false},
                                           DoubleClick{"Maximize", "Maximize", true, false},
                                           DoubleClick{"Minimize", "Minimize", false, true},
                                           DoubleClick{"Fill", "Fill", true, false},
                                           DoubleClick{"None", "None", false, false},
                                           DoubleClick{"Unknown", "Fill the screen", false, false}),
                         [](const auto &info) { return std::string(info.param.name); });

namespace {
class RecordingView : public NSView {
public:
  int mouseDowns = 0;
  void mouseDown(const std::shared_ptr<NSEvent> &event) override {
    ++mouseDowns;
    NSView::mouseDown(event);
  }
};

class RecordingWebView : public WKWebView {
public:
  int mouseDowns = 0;
  void mouseDown(const std::shared_ptr<NSEvent> &) override { ++mouseDowns; }
};
} // namespace

// The first click, the one that makes the window key, drags it already, as
// on a title bar.
TEST_F(DragRegion, MouseDownOnTheStripDragsTheWindowAndReachesNoViewBeneath) {
  using platform::testing::postMouseEvent;
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  auto content = makeView<RecordingView>();
  window->setContentView(content);
  auto webView = addView<RecordingWebView>(*content, content->bounds());
  ASSERT_TRUE(callFromHostThread([&] { return setStrip(*window, 80, 28); }));
  NSPoint origin = window->frame().origin;

  double t = CACurrentMediaTime();
  postMouseEvent(NSEventTypeLeftMouseDown, *window, NSMakePoint(400, 590), t + 0.1);
  postMouseEvent(NSEventTypeLeftMouseDragged, *window, NSMakePoint(420, 580), t + 0.2);
  postMouseEvent(NSEventTypeLeftMouseDragged, *window, NSMakePoint(430, 570), t + 0.3);
  postMouseEvent(NSEventTypeLeftMouseUp, *window, NSMakePoint(430, 570), t + 0.4);
  platform::testing::deliverPostedEvents();
  EXPECT_TRUE(window->isKeyWindow());
  EXPECT_EQ(window->frame().origin, NSMakePoint(origin.x + 30, origin.y - 20));
  EXPECT_EQ(webView->mouseDowns, 0);
  EXPECT_EQ(content->mouseDowns, 0);

  // Left of the strip the web view gets the click and the window stays.
  NSPoint moved = window->frame().origin;
  postMouseEvent(NSEventTypeLeftMouseDown, *window, NSMakePoint(40, 590), t + 0.5);
  postMouseEvent(NSEventTypeLeftMouseUp, *window, NSMakePoint(60, 570), t + 0.6);
  platform::testing::deliverPostedEvents();
  EXPECT_EQ(webView->mouseDowns, 1);
  EXPECT_EQ(window->frame().origin, moved);
}

// Fill, like the title bar's, leaves a window the user cannot resize as it is.
TEST_F(DragRegion, FillLeavesAWindowThatCannotResize) {
  using platform::testing::postMouseEvent;
  std::string fill = "Fill";
  platform::testing::setUserDefault("AppleActionOnDoubleClick", &fill);
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600),
                           NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
  window->makeKeyAndOrderFront(nullptr);
  ASSERT_TRUE(setStrip(*window, 0, 28));
  NSRect before = window->frame();
  double t = CACurrentMediaTime();
  postMouseEvent(NSEventTypeLeftMouseDown, *window, NSMakePoint(400, 590), t + 0.1, 2);
  postMouseEvent(NSEventTypeLeftMouseUp, *window, NSMakePoint(400, 590), t + 0.15, 2);
  platform::testing::deliverPostedEvents();
  EXPECT_EQ(window->frame(), before);
}
