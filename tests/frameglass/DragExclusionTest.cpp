#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ViewTrees.h"

#include "appkit/NSEvent.h"
#include "objc/Methods.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "testing/EventTesting.h"
#include "webkit/WKWebView.h"

#include <limits>
#include <string>
#include <vector>

namespace {
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

class ClickedWebView : public WKWebView {
public:
  int mouseDowns = 0;
  void mouseDown(const std::shared_ptr<NSEvent> &) override { ++mouseDowns; }
};

// An 800 × 600 window whose web view fills the content, with a strip 40
// points tall across the top from 80 points in.
class DragExclusions : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = makeWindow(NSMakeRect(100, 100, 800, 600));
    auto content = window->contentView();
    webView = addView<ClickedWebView>(*content, content->bounds());
    webView->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
    ASSERT_TRUE(frameglass().setNativeWindowDragRegion(window->handle(), 80, 40));
  }

  bool setHoles(const std::vector<double> &rects, int32_t count) {
    return callFromHostThread([&] {
      return frameglass().setNativeWindowDragExclusions(window->handle(), rects.data(), count);
    });
  }

  // What a click at a point of the content view, origin bottom left, lands on.
  std::shared_ptr<NSView> hitAt(NSPoint point) {
    auto content = window->contentView();
    return window->rootView()->hitTest(content->convertPointToView(point, nullptr));
  }

  // A point x from the left and y below the top of the content view.
  NSPoint fromTopLeft(double x, double y) {
    return {x, window->contentView()->bounds().size.height - y};
  }

  bool takenByStrip(double x, double y) { return hitAt(fromTopLeft(x, y)) != webView; }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<ClickedWebView> webView;
};
} // namespace

TEST_F(DragExclusions, AHoleLetsClicksThroughToTheViewsBeneathAndOnlyThere) {
  ASSERT_TRUE(setHoles({200, 8, 100, 24, 500, 0, 50, 40}, 2));
  EXPECT_FALSE(takenByStrip(200, 8)) << "a hole's top-left corner is inside it";
  EXPECT_FALSE(takenByStrip(299.5, 31.5));
  EXPECT_FALSE(takenByStrip(520, 20));
  EXPECT_TRUE(takenByStrip(300, 20)) << "its right edge is outside it";
  EXPECT_TRUE(takenByStrip(250, 32)) << "its bottom edge is outside it";
  EXPECT_TRUE(takenByStrip(199.5, 20));
  EXPECT_TRUE(takenByStrip(250, 4));
  EXPECT_FALSE(takenByStrip(40, 20)) << "left of the strip";
}

TEST_F(DragExclusions, HolesKeepTheirDistanceFromTheTopLeftAsTheWindowResizes) {
  ASSERT_TRUE(setHoles({200, 8, 100, 24}, 1));
  NSRect frame = window->frame();
  window->setFrame(NSMakeRect(frame.origin.x, frame.origin.y - 200, frame.size.width + 300,
                              frame.size.height + 200),
                   true);
  ASSERT_EQ(window->contentView()->bounds().size.height, 800);
  // Wherever the strip itself went, it is hung from the top again; the holes
  // stay as they were set.
  ASSERT_TRUE(frameglass().setNativeWindowDragRegion(window->handle(), 80, 40));
  EXPECT_FALSE(takenByStrip(210, 10));
  EXPECT_TRUE(takenByStrip(310, 10));
}

TEST_F(DragExclusions, AFlippedContentViewMeasuresFromItsTopAsWell) {
  auto flipped = makeView<FlippedView>();
  window->setContentView(flipped);
  webView = addView<ClickedWebView>(*flipped, flipped->bounds());
  ASSERT_TRUE(frameglass().setNativeWindowDragRegion(window->handle(), 0, 40));
  ASSERT_TRUE(setHoles({200, 8, 100, 24}, 1));
  EXPECT_EQ(hitAt({210, 10}), webView);
  EXPECT_NE(hitAt({210, 4}), webView);
}

TEST_F(DragExclusions, AFlippedContentViewWhoseBoundsMovedMeasuresFromItsVisibleTop) {
  auto flipped = makeView<FlippedView>();
  window->setContentView(flipped);
  webView = addView<ClickedWebView>(*flipped, flipped->bounds());
  ASSERT_TRUE(frameglass().setNativeWindowDragRegion(window->handle(), 0, 40));
  ASSERT_TRUE(setHoles({200, 35, 100, 10}, 1));
  flipped->setBoundsOrigin(NSMakePoint(-50, -30));
  // Its visible top-left corner is bounds (-50, -30), y growing downwards; the
  // strip covers bounds y 0 to 40, the hole bounds y 5 to 15.
  auto at = [&](double x, double y) { return hitAt({x - 50, y - 30}); };
  EXPECT_EQ(at(210, 38), webView);
  EXPECT_NE(at(210, 50), webView);
  EXPECT_NE(at(190, 38), webView);
}

TEST_F(DragExclusions, HolesAreMeasuredFromTheContentsVisibleTopLeftWhenItsBoundsMoved) {
  ASSERT_TRUE(setHoles({200, 8, 100, 24}, 1));
  window->contentView()->setBoundsOrigin(NSMakePoint(-50, -30));
  // Its top-left corner is now at bounds (-50, 570).
  auto at = [&](double x, double y) {
    return hitAt({x - 50, window->contentView()->bounds().origin.y + 600 - y}) != webView;
  };
  EXPECT_FALSE(at(210, 10));
  EXPECT_TRUE(at(190, 10));
  EXPECT_TRUE(at(210, 4));
}

TEST_F(DragExclusions, ALaterCallReplacesTheSetAndACountOfZeroClearsIt) {
  ASSERT_TRUE(setHoles({200, 8, 100, 24}, 1));
  ASSERT_TRUE(setHoles({400, 8, 100, 24}, 1));
  EXPECT_TRUE(takenByStrip(210, 10));
  EXPECT_FALSE(takenByStrip(410, 10));
  ASSERT_TRUE(callFromHostThread(
      [&] { return frameglass().setNativeWindowDragExclusions(window->handle(), nullptr, 0); }));
  EXPECT_TRUE(takenByStrip(410, 10));
}

TEST_F(DragExclusions, SixtyFourHolesAreKept) {
  std::vector<double> rects;
  for (int i = 0; i < 64; ++i)
    for (double value : {100.0 + 10 * i, 0.0, 5.0, 40.0})
      rects.push_back(value);
  ASSERT_TRUE(setHoles(rects, 64));
  EXPECT_FALSE(takenByStrip(100, 20));
  EXPECT_FALSE(takenByStrip(734, 20));
  EXPECT_TRUE(takenByStrip(736, 20));
}

namespace {
struct RefusedCase {
  const char *name;
  std::vector<double> rects;
  int32_t count;
  bool nullRects;
};

class RefusedExclusions : public DragExclusions,
                          public ::testing::WithParamInterface<RefusedCase> {};

std::vector<double> holes(int count) {
  std::vector<double> rects;
  for (int i = 0; i < count; ++i)
    for (double value : {400.0, 0.0, 5.0, 40.0})
      rects.push_back(value);
  return rects;
}
} // namespace

TEST_P(RefusedExclusions, FailAndLeaveTheHolesThereWere) {
  auto &c = GetParam();
  ASSERT_TRUE(setHoles({200, 8, 100, 24}, 1));
  EXPECT_FALSE(callFromHostThread([&] {
    return frameglass().setNativeWindowDragExclusions(
        window->handle(), c.nullRects ? nullptr : c.rects.data(), c.count);
  }));
  EXPECT_FALSE(takenByStrip(210, 10));
  EXPECT_TRUE(takenByStrip(402, 10));
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, RefusedExclusions,
    ::testing::Values(RefusedCase{"SixtyFive", holes(65), 65, false},
                      RefusedCase{"NegativeCount", holes(1), -1, false},
                      RefusedCase{"NullWithACount", {}, 1, true},
                      RefusedCase{"NaNX", {kNaN, 0, 5, 40}, 1, false},
                      RefusedCase{"InfiniteWidth", {400, 0, kInf, 40}, 1, false},
                      RefusedCase{"NaNInTheLastHole", {400, 0, 5, 40, 0, 0, 5, kNaN}, 2, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(DragExclusions, AWindowWithoutAStripFails) {
  auto plain = makeWindow();
  const double hole[] = {0, 0, 10, 10};
  EXPECT_FALSE(callFromHostThread(
      [&] { return frameglass().setNativeWindowDragExclusions(plain->handle(), hole, 1); }));
  EXPECT_FALSE(frameglass().setNativeWindowDragExclusions(plain->handle(), hole, 1));
  EXPECT_FALSE(frameglass().setNativeWindowDragExclusions(nullptr, hole, 1));
}

TEST_F(DragExclusions, AMouseDownInAHoleReachesTheWebViewOneBesideItMovesTheWindow) {
  using platform::testing::postMouseEvent;
  // Key already, so the click in the hole is not the one that activates it.
  window->makeKeyAndOrderFront(nullptr);
  ASSERT_TRUE(setHoles({200, 8, 100, 24}, 1));
  NSPoint origin = window->frame().origin;
  double t = CACurrentMediaTime();
  NSPoint inHole = window->contentView()->convertPointToView(fromTopLeft(250, 20), nullptr);
  postMouseEvent(NSEventTypeLeftMouseDown, *window, inHole, t + 0.1);
  postMouseEvent(NSEventTypeLeftMouseDragged, *window, {inHole.x + 30, inHole.y - 20}, t + 0.2);
  postMouseEvent(NSEventTypeLeftMouseUp, *window, {inHole.x + 30, inHole.y - 20}, t + 0.3);
  platform::testing::deliverPostedEvents();
  EXPECT_EQ(webView->mouseDowns, 1);
  EXPECT_EQ(window->frame().origin, origin);

  NSPoint beside = window->contentView()->convertPointToView(fromTopLeft(350, 20), nullptr);
  postMouseEvent(NSEventTypeLeftMouseDown, *window, beside, t + 0.4);
  postMouseEvent(NSEventTypeLeftMouseDragged, *window, {beside.x + 30, beside.y - 20}, t + 0.5);
  postMouseEvent(NSEventTypeLeftMouseUp, *window, {beside.x + 30, beside.y - 20}, t + 0.6);
  platform::testing::deliverPostedEvents();
  EXPECT_EQ(webView->mouseDowns, 1);
  EXPECT_EQ(window->frame().origin, NSMakePoint(origin.x + 30, origin.y - 20));
}

namespace {
class HeardWebView : public WKWebView {
public:
  std::vector<std::string> heard;
  void mouseDown(const std::shared_ptr<NSEvent> &) override { heard.push_back("mouseDown"); }
  void rightMouseDown(const std::shared_ptr<NSEvent> &) override {
    heard.push_back("rightMouseDown");
  }
  void rightMouseUp(const std::shared_ptr<NSEvent> &) override { heard.push_back("rightMouseUp"); }
  void otherMouseDown(const std::shared_ptr<NSEvent> &) override {
    heard.push_back("otherMouseDown");
  }
  void scrollWheel(const std::shared_ptr<NSEvent> &) override { heard.push_back("scrollWheel"); }
};

// An 800 × 600 window, key, whose page runs under its title bar: the strip
// and its holes lie where the title bar is.
class StripUnderTheTitlebar : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = makeWindow(NSMakeRect(100, 100, 800, 600),
                        kStandardStyle | NSWindowStyleMaskFullSizeContentView);
    window->makeKeyAndOrderFront(nullptr);
    auto content = window->contentView();
    page = addView<HeardWebView>(*content, content->bounds());
  }

  void addStripWithAHole() {
    ASSERT_TRUE(frameglass().setNativeWindowDragRegion(window->handle(), 80, 40));
    const double hole[] = {200, 4, 100, 20};
    ASSERT_TRUE(callFromHostThread(
        [&] { return frameglass().setNativeWindowDragExclusions(window->handle(), hole, 1); }));
  }

  // A press x from the left and 10 points below the top, dragged by 30, -20.
  void press(double x, NSEventType down = NSEventTypeLeftMouseDown,
             NSEventType up = NSEventTypeLeftMouseUp) {
    using platform::testing::postMouseEvent;
    NSPoint at{x, 590};
    double t = CACurrentMediaTime();
    postMouseEvent(down, *window, at, t + 0.1);
    if (down == NSEventTypeLeftMouseDown)
      postMouseEvent(NSEventTypeLeftMouseDragged, *window, {at.x + 30, at.y - 20}, t + 0.2);
    postMouseEvent(up, *window, {at.x + 30, at.y - 20}, t + 0.3);
    platform::testing::deliverPostedEvents();
  }

  NSPoint origin() const { return window->frame().origin; }

  std::shared_ptr<NSWindow> window;
  std::shared_ptr<HeardWebView> page;
};
} // namespace

TEST_F(StripUnderTheTitlebar, WithoutAStripThePageTakesClicksThere) {
  press(250);
  EXPECT_EQ(page->heard, std::vector<std::string>{"mouseDown"});
  EXPECT_EQ(origin(), NSMakePoint(100, 100));
}

TEST_F(StripUnderTheTitlebar, AHoleLetsTheClickThroughToThePageAndBesideItTheWindowDrags) {
  addStripWithAHole();
  press(250);
  EXPECT_EQ(page->heard, std::vector<std::string>{"mouseDown"});
  EXPECT_EQ(origin(), NSMakePoint(100, 100));
  press(350);
  EXPECT_EQ(page->heard, std::vector<std::string>{"mouseDown"});
  EXPECT_EQ(origin(), NSMakePoint(130, 80));
}

TEST_F(StripUnderTheTitlebar, TheStripNeverLetsThePlatformDragByTheBackground) {
  addStripWithAHole();
  auto strip = window->rootView()->hitTest({350, 590});
  ASSERT_NE(strip, page);
  EXPECT_FALSE(platform::sendMessage<bool>(*strip, "mouseDownCanMoveWindow"));
}

TEST_F(StripUnderTheTitlebar, TheWheelAndTheOtherButtonsReachThePageThroughTheStrip) {
  addStripWithAHole();
  press(350, NSEventTypeRightMouseDown, NSEventTypeRightMouseUp);
  press(350, NSEventTypeOtherMouseDown, NSEventTypeOtherMouseUp);
  press(350, NSEventTypeScrollWheel, NSEventTypeScrollWheel);
  EXPECT_EQ(page->heard,
            (std::vector<std::string>{"rightMouseDown", "rightMouseUp", "otherMouseDown",
                                      "scrollWheel", "scrollWheel"}));
  EXPECT_EQ(origin(), NSMakePoint(100, 100)) << "only the left button drags";
  // The left button's press is the strip's again.
  press(350);
  EXPECT_EQ(origin(), NSMakePoint(130, 80));
}

// As in every export, a null handle fails before any argument is read: here
// the rectangles are an address nothing lives at.
TEST_F(DragExclusions, ANullHandleFailsWithoutReadingTheRectangles) {
  const auto *nowhere = reinterpret_cast<const double *>(alignof(double));
  EXPECT_FALSE(callFromHostThread(
      [&] { return frameglass().setNativeWindowDragExclusions(nullptr, nowhere, 1); }));
  EXPECT_FALSE(frameglass().setNativeWindowDragExclusions(nullptr, nowhere, 64));
  // The backdrop's regions are rectangles of the same kind.
  EXPECT_FALSE(frameglass().setWindowBackdropRegions(nullptr, nowhere, 1));
}
