#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "appkit/NSScreen.h"
#include "testing/Defaults.h"

#include <cmath>

using namespace platform::testing;
using Window = PlatformTest;

TEST_F(Window, TitledWindowAddsATitleBarAboveItsContent) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  EXPECT_EQ(window->frame(), NSMakeRect(100, 100, 800, 600 + kTitlebarHeight));
  auto content = window->contentView();
  EXPECT_EQ(content->frame(), NSMakeRect(0, 0, 800, 600));
  auto root = content->superview();
  ASSERT_EQ(root, window->rootView());
  EXPECT_EQ(root->frame().size, window->frame().size);
  EXPECT_EQ(content->window(), window);
}

TEST_F(Window, StandardButtonsSitInTheTitleBarHierarchy) {
  auto window = makeWindow();
  auto close = window->standardWindowButton(NSWindowCloseButton);
  auto mini = window->standardWindowButton(NSWindowMiniaturizeButton);
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  ASSERT_TRUE(close && mini && zoom);
  auto titlebar = close->superview();
  auto container = titlebar->superview();
  EXPECT_TRUE(titlebar->isKindOfClass(NSTitlebarView::classObject()));
  EXPECT_TRUE(container->isKindOfClass(NSTitlebarContainerView::classObject()));
  EXPECT_EQ(container->superview(), window->rootView());
  EXPECT_EQ(container->frame().origin.y, window->frame().size.height - kTitlebarHeight);
  EXPECT_EQ(close->frame().size, NSMakeSize(kWindowButtonWidth, kWindowButtonHeight));
  EXPECT_EQ(mini->frame().origin.x - (close->frame().origin.x + kWindowButtonWidth),
            kWindowButtonGap);
  EXPECT_EQ(window->standardWindowButton(NSWindowToolbarButton), nullptr);
}

struct ButtonCase {
  NSWindowStyleMask style;
  bool close, mini, zoom;
};

class StandardButtons : public PlatformTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(StandardButtons, AreEnabledWhereTheStyleAllowsIt) {
  auto window = makeWindow(NSMakeRect(0, 0, 300, 200), GetParam().style);
  EXPECT_EQ(window->standardWindowButton(NSWindowCloseButton)->isEnabled(), GetParam().close);
  EXPECT_EQ(window->standardWindowButton(NSWindowMiniaturizeButton)->isEnabled(), GetParam().mini);
  EXPECT_EQ(window->standardWindowButton(NSWindowZoomButton)->isEnabled(), GetParam().zoom);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, StandardButtons,
    ::testing::Values(
        ButtonCase{kStandardStyle, true, true, true},
        ButtonCase{NSWindowStyleMaskTitled, false, false, false},
        ButtonCase{NSWindowStyleMaskTitled | NSWindowStyleMaskClosable, true, false, false},
        ButtonCase{NSWindowStyleMaskTitled | NSWindowStyleMaskResizable, false, false, true}));

TEST_F(Window, BorderlessWindowHasNoTitleBarAndNoButtons) {
  auto window = makeWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskBorderless);
  EXPECT_EQ(window->frame(), NSMakeRect(0, 0, 300, 200));
  EXPECT_EQ(window->standardWindowButton(NSWindowCloseButton), nullptr);
  EXPECT_EQ(window->rootView()->subviews().size(), 1u);
}

TEST_F(Window, ResizingTheFrameResizesContentAndKeepsTheTitleBarOnTop) {
  auto window = makeWindow(NSMakeRect(0, 0, 800, 600));
  window->setFrame(NSMakeRect(0, 0, 1000, 728), true);
  EXPECT_EQ(window->contentView()->frame(), NSMakeRect(0, 0, 1000, 700));
  auto container = window->standardWindowButton(NSWindowCloseButton)->superview()->superview();
  EXPECT_EQ(container->frame(), NSMakeRect(0, 700, 1000, kTitlebarHeight));
}

TEST_F(Window, AResizeLaysTheTitleBarOutAgainBeforeTheRunLoopWaits) {
  auto window = makeWindow(NSMakeRect(0, 0, 800, 600));
  auto close = window->standardWindowButton(NSWindowCloseButton);
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  auto titlebar = close->superview();
  auto container = titlebar->superview();
  NSRect closeFrame = close->frame();
  auto moveEverything = [&] {
    container->setFrame(NSMakeRect(0, 588, 800, 40));
    close->setFrameOrigin(NSMakePoint(30, 12));
  };
  moveEverything();
  window->setFrameOrigin(NSMakePoint(50, 50));
  runUntilIdle();
  EXPECT_EQ(container->frame(), NSMakeRect(0, 588, 800, 40)) << "a move lays nothing out";

  zoom->removeFromSuperview();
  zoom->setFrameOrigin(NSMakePoint(300, 3));
  window->setFrame(NSMakeRect(50, 50, 1000, 728), true);
  runUntilIdle();
  EXPECT_EQ(container->frame(), NSMakeRect(0, 700, 1000, kTitlebarHeight));
  EXPECT_EQ(titlebar->frame(), NSMakeRect(0, 0, 1000, kTitlebarHeight));
  EXPECT_EQ(close->frame(), closeFrame);
  EXPECT_EQ(zoom->frame().origin, NSMakePoint(300, 3)) << "no longer in the title bar";
}

struct BoundedFrame {
  NSRect given, kept;
};

class FrameBound : public PlatformTest, public ::testing::WithParamInterface<BoundedFrame> {};

// The stand-in's own bound: finite frames of at most kMaxWindowSide a side,
// whether the window is made with the frame or given it later.
TEST_P(FrameBound, IsAppliedToEveryFrame) {
  auto &[given, kept] = GetParam();
  auto made = makeWindow(given, NSWindowStyleMaskBorderless);
  EXPECT_EQ(made->frame(), kept);
  auto window = makeWindow(NSMakeRect(0, 0, 100, 100), NSWindowStyleMaskBorderless);
  window->setFrame(given, true);
  EXPECT_EQ(window->frame(), kept);
  EXPECT_EQ(window->contentView()->frame().size, kept.size);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameBound,
    ::testing::Values(
        BoundedFrame{NSMakeRect(10, 20, 10000, 3), NSMakeRect(10, 20, 10000, 3)},
        BoundedFrame{NSMakeRect(10, 20, 20000, 20000), NSMakeRect(10, 20, 10000, 10000)},
        BoundedFrame{NSMakeRect(0, 0, 1e308, 2147483648.0), NSMakeRect(0, 0, 10000, 10000)},
        BoundedFrame{NSMakeRect(0, 0, INFINITY, NAN), NSMakeRect(0, 0, 10000, 0)},
        BoundedFrame{NSMakeRect(NAN, -INFINITY, 50, -5), NSMakeRect(0, 0, 50, 0)}));

TEST_F(Window, ZoomTogglesBetweenTheUserFrameAndTheStandardFrame) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  NSRect user = window->frame();
  window->performZoom(nullptr);
  EXPECT_EQ(window->frame(), kMainScreenVisibleFrame);
  window->performZoom(nullptr);
  EXPECT_EQ(window->frame(), user);
}

TEST_F(Window, ZoomDoesNothingWithoutAZoomButtonOrResizing) {
  for (NSWindowStyleMask style :
       {NSWindowStyleMaskBorderless, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable}) {
    auto window = makeWindow(NSMakeRect(100, 100, 300, 200), style);
    NSRect before = window->frame();
    window->performZoom(nullptr);
    EXPECT_EQ(window->frame(), before);
  }
}

TEST_F(Window, ShadowInvalidationsAreCounted) {
  auto window = makeWindow();
  EXPECT_TRUE(window->hasShadow());
  EXPECT_EQ(shadowInvalidationCount(*window), 0);
  window->invalidateShadow();
  window->invalidateShadow();
  EXPECT_EQ(shadowInvalidationCount(*window), 2);
}

TEST_F(Window, NumbersAreDistinctAndCanExceed32Bits) {
  auto a = makeWindow(), b = makeWindow();
  EXPECT_EQ(a->windowNumber(), kFirstWindowNumber);
  EXPECT_EQ(b->windowNumber(), kFirstWindowNumber + 1);
  setNextWindowNumber((std::int64_t(1) << 32) + 5);
  EXPECT_EQ(makeWindow()->windowNumber(), (std::int64_t(1) << 32) + 5);
}

TEST_F(Window, ADeferredWindowGetsItsNumberWhenFirstOrderedIn) {
  auto deferred = makeWindow(NSMakeRect(100, 100, 400, 300), kStandardStyle, true);
  EXPECT_LE(deferred->windowNumber(), 0);
  auto other = makeWindow();
  EXPECT_EQ(other->windowNumber(), kFirstWindowNumber) << "no number was used up";
  EXPECT_EQ(platform::NSApp->windowWithWindowNumber(deferred->windowNumber()), nullptr);

  deferred->orderFront(nullptr);
  EXPECT_EQ(deferred->windowNumber(), kFirstWindowNumber + 1);
  EXPECT_EQ(platform::NSApp->windowWithWindowNumber(kFirstWindowNumber + 1), deferred);
  deferred->orderOut(nullptr);
  deferred->orderFront(nullptr);
  EXPECT_EQ(deferred->windowNumber(), kFirstWindowNumber + 1) << "kept while the window lives";
}

TEST_F(Window, AClosedWindowsNumberGoesToTheNextWindowThatGetsOne) {
  auto closed = makeWindow();
  closed->makeKeyAndOrderFront(nullptr);
  NSInteger number = closed->windowNumber();
  auto later = makeWindow();
  closed->close();
  reuseWindowNumber(*closed);
  EXPECT_LE(closed->windowNumber(), 0) << "its device has gone";

  auto deferred = makeWindow(NSMakeRect(0, 0, 300, 200), kStandardStyle, true);
  EXPECT_LE(deferred->windowNumber(), 0);
  deferred->orderFront(nullptr);
  EXPECT_EQ(deferred->windowNumber(), number);
  EXPECT_EQ(platform::NSApp->windowWithWindowNumber(number), deferred);
  EXPECT_EQ(makeWindow()->windowNumber(), later->windowNumber() + 1) << "then the usual sequence";

  closed->orderFront(nullptr);
  EXPECT_EQ(closed->windowNumber(), later->windowNumber() + 2) << "a new device, a new number";
}

TEST_F(Window, ApplicationListsItsWindowsAndTracksKeyAndMain) {
  auto a = makeWindow(), b = makeWindow();
  auto panel = makeWindow(NSMakeRect(0, 0, 10, 10), NSWindowStyleMaskBorderless);
  EXPECT_EQ(platform::NSApp->windows(), (std::vector<std::shared_ptr<NSWindow>>{a, b, panel}));
  EXPECT_EQ(platform::NSApp->keyWindow(), nullptr);
  a->makeKeyAndOrderFront(nullptr);
  b->makeKeyAndOrderFront(nullptr);
  panel->makeKeyAndOrderFront(nullptr);
  EXPECT_EQ(platform::NSApp->keyWindow(), b) << "a borderless window cannot become key";
  EXPECT_EQ(platform::NSApp->mainWindow(), b);
  b->orderOut(nullptr);
  EXPECT_EQ(platform::NSApp->keyWindow(), a);
  EXPECT_FALSE(b->isVisible());
}

TEST_F(Window, ScreensGiveWindowsTheirBackingScale) {
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300));
  EXPECT_EQ(window->backingScaleFactor(), kMainScreenBackingScale);
  addScreen(NSMakeRect(1728, 0, 1920, 1080), NSMakeRect(1728, 0, 1920, 1055), 1.0);
  window->setFrameOrigin(NSMakePoint(2000, 100));
  EXPECT_EQ(window->backingScaleFactor(), 1.0);
  EXPECT_EQ(NSScreen::mainScreen()->frame(), kMainScreenFrame);
}
