#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "quartzcore/CALayer.h"
#include "testing/Defaults.h"

#include <functional>

using namespace platform::testing;
using WindowStyle = PlatformTest;

namespace {
constexpr NSWindowStyleMask kFullSizeStyle = kStandardStyle | NSWindowStyleMaskFullSizeContentView;

std::shared_ptr<NSView> titlebarContainer(const NSWindow &window) {
  return window.standardWindowButton(NSWindowCloseButton)->superview()->superview();
}
} // namespace

TEST_F(WindowStyle, FullSizeContentViewFillsTheFrameUnderTheTitleBar) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600), kFullSizeStyle);
  EXPECT_EQ(window->frame(), NSMakeRect(100, 100, 800, 600));
  auto content = window->contentView();
  EXPECT_EQ(content->frame(), NSMakeRect(0, 0, 800, 600));
  // Layer-backed as every view in a window, yet it wants no layer until the
  // application asks, full-size content or not.
  EXPECT_FALSE(content->wantsLayer());
  EXPECT_NE(content->layer(), nullptr);
  // The title bar lies over the top of the content, in front of it.
  auto container = titlebarContainer(*window);
  EXPECT_EQ(container->frame(), NSMakeRect(0, 600 - kTitlebarHeight, 800, kTitlebarHeight));
  auto &layers = window->rootView()->subviews();
  EXPECT_EQ(layers.front(), content);
  EXPECT_EQ(layers.back(), container);
  EXPECT_EQ(window->contentLayoutRect(), NSMakeRect(0, 0, 800, 600 - kTitlebarHeight));
  EXPECT_EQ(window->contentRectForFrameRect(window->frame()), window->frame());
}

TEST_F(WindowStyle, ContentLayoutRectIsTheContentViewWithoutAFullSizeContentView) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  EXPECT_EQ(window->contentLayoutRect(), NSMakeRect(0, 0, 800, 600));
  EXPECT_FALSE(window->contentView()->wantsLayer());
}

TEST_F(WindowStyle, ChangingTheStyleRelaysOutTheFrame) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  auto content = window->contentView();
  auto child = alloc<NSView>()->initWithFrame(NSMakeRect(0, 0, 800, 600));
  child->setAutoresizingMask(NSViewWidthSizable | NSViewHeightSizable);
  content->addSubview(child);

  window->setStyleMask(kFullSizeStyle);
  EXPECT_EQ(window->frame(), NSMakeRect(100, 100, 800, 628));
  EXPECT_EQ(content->frame(), NSMakeRect(0, 0, 800, 628));
  EXPECT_EQ(child->frame(), NSMakeRect(0, 0, 800, 628));

  window->setStyleMask(NSWindowStyleMaskBorderless);
  EXPECT_EQ(window->standardWindowButton(NSWindowCloseButton), nullptr);
  EXPECT_EQ(window->rootView()->subviews().size(), 1u);

  window->setStyleMask(NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
  EXPECT_EQ(content->frame(), NSMakeRect(0, 0, 800, 600));
  ASSERT_NE(window->standardWindowButton(NSWindowCloseButton), nullptr);
  EXPECT_TRUE(window->standardWindowButton(NSWindowCloseButton)->isEnabled());
  EXPECT_FALSE(window->standardWindowButton(NSWindowZoomButton)->isEnabled());
}

// AppKit enables each button anew for what the window can do, whatever was
// set on it before: on a change of style, a resize, a change of key or main
// window, and in full screen, where the minimise button is disabled.
TEST_F(WindowStyle, ButtonsAreEnabledAnewForWhatTheWindowCanDo) {
  auto window = makeWindow();
  window->orderFront(nullptr);
  auto close = window->standardWindowButton(NSWindowCloseButton);
  auto minimise = window->standardWindowButton(NSWindowMiniaturizeButton);
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  const std::function<void()> changes[] = {
      [&] { window->setStyleMask(kStandardStyle); },
      [&] { window->setContentSize(NSMakeSize(500, 400)); },
      [&] { window->makeKeyWindow(); },
      [&] { window->makeMainWindow(); },
  };
  for (auto &change : changes) {
    for (auto &button : {close, minimise, zoom})
      button->setEnabled(false);
    change();
    for (auto &button : {close, minimise, zoom})
      EXPECT_TRUE(button->isEnabled());
  }
  zoom->setEnabled(false);
  window->setContentSize(NSMakeSize(500, 400));
  EXPECT_FALSE(zoom->isEnabled()) << "no resize: no new enabling";

  window->toggleFullScreen(nullptr);
  EXPECT_TRUE(zoom->isEnabled());
  EXPECT_FALSE(minimise->isEnabled());
  platform::testing::advanceTime(platform::testing::kFullScreenTransitionDuration);
  window->toggleFullScreen(nullptr);
  EXPECT_TRUE(minimise->isEnabled());
  window->setStyleMask(kStandardStyle & ~NSWindowStyleMaskResizable);
  EXPECT_FALSE(zoom->isEnabled());
}

// The title bar is made anew, buttons and all, when the window becomes
// titled and when its content goes under the title bar or comes out; other
// changes keep the buttons.
TEST_F(WindowStyle, SomeChangesOfStyleMakeNewButtons) {
  struct Case {
    NSWindowStyleMask from, to;
    bool newButtons;
  };
  const Case cases[] = {
      {NSWindowStyleMaskBorderless, kStandardStyle, true},
      {kStandardStyle, kFullSizeStyle, true},
      {kFullSizeStyle, kStandardStyle, true},
      {kStandardStyle, kStandardStyle & ~NSWindowStyleMaskResizable, false},
      {kFullSizeStyle, kFullSizeStyle | NSWindowStyleMaskFullScreen, false},
  };
  for (const Case &c : cases) {
    auto window = makeWindow(NSMakeRect(100, 100, 800, 600), c.from);
    auto before = window->standardWindowButton(NSWindowZoomButton);
    window->setStyleMask(c.to);
    auto after = window->standardWindowButton(NSWindowZoomButton);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after != before, c.newButtons) << c.from << " to " << c.to;
    if (before && c.newButtons) {
      EXPECT_EQ(before->window(), nullptr) << "the old ones leave the window";
    }
  }
}

TEST_F(WindowStyle, SetContentSizeKeepsTheTopLeftCorner) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  window->setContentSize(NSMakeSize(500, 400));
  EXPECT_EQ(window->frame(), NSMakeRect(100, 300, 500, 428));
  EXPECT_EQ(window->contentView()->frame(), NSMakeRect(0, 0, 500, 400));
}

TEST_F(WindowStyle, TitleAndItsVisibilityAreKept) {
  auto window = makeWindow();
  EXPECT_EQ(window->titleVisibility(), NSWindowTitleVisible);
  window->setTitle("Notes");
  window->setTitleVisibility(NSWindowTitleHidden);
  EXPECT_EQ(window->title(), "Notes");
  EXPECT_EQ(window->titleVisibility(), NSWindowTitleHidden);
}
