#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "appkit/NSScreen.h"
#include "foundation/NSNotificationCenter.h"
#include "objc/runtime.h"
#include "testing/Defaults.h"

#include <string>
#include <vector>

using namespace platform::testing;

namespace {
// The window notifications of one window, by name, each with the window's
// frame and style when it was posted.
class WindowTransitions : public PlatformTest {
protected:
  struct Heard {
    std::string name;
    NSRect frame;
    NSWindowStyleMask style;
  };

  std::shared_ptr<NSWindow> shownWindow(NSRect contentRect = NSMakeRect(100, 100, 800, 600)) {
    auto window = makeWindow(contentRect);
    window->makeKeyAndOrderFront(nullptr);
    token_ = NSNotificationCenter::defaultCenter()->addObserverForName(
        "", window, nullptr, [this, raw = window.get()](NSNotification &n) {
          if (n.name().find("FullScreen") != std::string::npos ||
              n.name().find("iniaturize") != std::string::npos)
            heard.push_back({n.name(), raw->frame(), raw->styleMask()});
        });
    return window;
  }
  void TearDown() override {
    if (token_)
      NSNotificationCenter::defaultCenter()->removeObserver(token_);
    PlatformTest::TearDown();
  }

  std::vector<std::string> names() const {
    std::vector<std::string> out;
    for (auto &h : heard)
      out.push_back(h.name);
    return out;
  }

  std::vector<Heard> heard;

private:
  NSObjectRef token_;
};

std::shared_ptr<NSView> titlebarContainer(const NSWindow &window) {
  return window.standardWindowButton(NSWindowCloseButton)->superview()->superview();
}
} // namespace

TEST_F(WindowTransitions, FullScreenTakesTheScreensFrameAndTheTitleBarIntoTheToolbarWindow) {
  auto window = shownWindow();
  NSRect windowed = window->frame();
  window->toggleFullScreen(nullptr);
  ASSERT_EQ(names(), std::vector<std::string>{platform::NSWindowWillEnterFullScreenNotification});
  EXPECT_EQ(heard[0].frame, windowed);
  EXPECT_TRUE(window->styleMask() & NSWindowStyleMaskFullScreen);
  EXPECT_EQ(window->frame(), kMainScreenFrame);
  EXPECT_EQ(window->contentView()->frame(), NSMakeRect(0, 0, 1728, 1117));
  // The toolbar window lies along the screen's top, slid out above it, the
  // title bar across it.
  auto container = titlebarContainer(*window);
  auto toolbar = container->window();
  ASSERT_NE(toolbar, nullptr);
  ASSERT_NE(toolbar, window);
  EXPECT_EQ(NSStringFromClass(toolbar->objcClass()), "NSToolbarFullScreenWindow");
  EXPECT_EQ(toolbar->frame(), NSMakeRect(0, 1117, 1728, kTitlebarHeight));
  EXPECT_EQ(container->frame(), NSMakeRect(0, 0, 1728, kTitlebarHeight));
  EXPECT_EQ(window->standardWindowButton(NSWindowCloseButton)->window(), toolbar);
  window->standardWindowButton(NSWindowCloseButton)->setHidden(true);

  advanceTime(kFullScreenTransitionDuration - 0.01);
  EXPECT_EQ(heard.size(), 1u);
  advanceTime(0.01);
  ASSERT_EQ(names(), (std::vector<std::string>{platform::NSWindowWillEnterFullScreenNotification,
                                               platform::NSWindowDidEnterFullScreenNotification}));
  EXPECT_EQ(heard[1].frame, kMainScreenFrame);

  window->toggleFullScreen(nullptr);
  EXPECT_FALSE(window->styleMask() & NSWindowStyleMaskFullScreen);
  EXPECT_EQ(window->frame(), windowed);
  EXPECT_EQ(window->contentView()->frame(), NSMakeRect(0, 0, 800, 600));
  EXPECT_EQ(container->window(), window);
  EXPECT_EQ(container->frame(), NSMakeRect(0, 600, 800, kTitlebarHeight));
  EXPECT_FALSE(window->standardWindowButton(NSWindowCloseButton)->isHidden())
      << "the buttons come back shown";
  EXPECT_FALSE(toolbar->isVisible());
  advanceTime(kFullScreenTransitionDuration);
  EXPECT_EQ(names(), (std::vector<std::string>{platform::NSWindowWillEnterFullScreenNotification,
                                               platform::NSWindowDidEnterFullScreenNotification,
                                               platform::NSWindowWillExitFullScreenNotification,
                                               platform::NSWindowDidExitFullScreenNotification}));
}

TEST_F(WindowTransitions, FullScreenIsOnTheWindowsOwnScreen) {
  auto second = addScreen(NSMakeRect(1728, 0, 1280, 800), NSMakeRect(1728, 0, 1280, 763), 1);
  auto window = shownWindow(NSMakeRect(1900, 100, 600, 400));
  window->toggleFullScreen(nullptr);
  EXPECT_EQ(window->frame(), second->frame());
}

TEST_F(WindowTransitions, RequestsDuringATransitionAreIgnored) {
  auto window = shownWindow();
  window->toggleFullScreen(nullptr);
  window->toggleFullScreen(nullptr);
  window->miniaturize(nullptr);
  advanceTime(kFullScreenTransitionDuration);
  EXPECT_TRUE(window->styleMask() & NSWindowStyleMaskFullScreen);
  EXPECT_FALSE(window->isMiniaturized());
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(WindowTransitions, OnlyATitledResizableWindowOnScreenGoesFullScreen) {
  auto fixed = makeWindow(NSMakeRect(100, 100, 400, 300),
                          NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
  fixed->orderFront(nullptr);
  fixed->toggleFullScreen(nullptr);
  EXPECT_FALSE(fixed->styleMask() & NSWindowStyleMaskFullScreen);
  auto hidden = makeWindow();
  hidden->toggleFullScreen(nullptr);
  EXPECT_FALSE(hidden->styleMask() & NSWindowStyleMaskFullScreen);
}

TEST_F(WindowTransitions, MiniaturizingTakesTheWindowAndItsChildrenOffScreen) {
  auto other = makeWindow();
  other->orderFront(nullptr);
  auto window = shownWindow();
  auto child = makeWindow(NSMakeRect(90, 90, 820, 640), NSWindowStyleMaskBorderless);
  window->addChildWindow(child, NSWindowBelow);
  window->miniaturize(nullptr);
  EXPECT_EQ(names(), std::vector<std::string>{platform::NSWindowWillMiniaturizeNotification});
  EXPECT_TRUE(window->isMiniaturized());
  EXPECT_FALSE(window->isVisible());
  EXPECT_FALSE(child->isVisible());
  EXPECT_EQ(platform::NSApp->keyWindow(), other);
  advanceTime(kMiniaturizeDuration);
  EXPECT_EQ(names(), (std::vector<std::string>{platform::NSWindowWillMiniaturizeNotification,
                                               platform::NSWindowDidMiniaturizeNotification}));

  window->deminiaturize(nullptr);
  EXPECT_FALSE(window->isMiniaturized());
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(child->isVisible());
  EXPECT_EQ(platform::NSApp->keyWindow(), window);
  EXPECT_EQ(heard.size(), 2u);
  advanceTime(kMiniaturizeDuration);
  EXPECT_EQ(heard.back().name, platform::NSWindowDidDeminiaturizeNotification);
}

TEST_F(WindowTransitions, AFullScreenWindowIsNotMiniaturized) {
  auto window = shownWindow();
  window->toggleFullScreen(nullptr);
  advanceTime(kFullScreenTransitionDuration);
  window->miniaturize(nullptr);
  EXPECT_FALSE(window->isMiniaturized());
  window->deminiaturize(nullptr);
  EXPECT_TRUE(window->isVisible());
}

TEST_F(WindowTransitions, TheMinimiseButtonsActionNeedsTheButtonAndTheStyle) {
  auto plain = makeWindow(NSMakeRect(100, 100, 400, 300),
                          NSWindowStyleMaskTitled | NSWindowStyleMaskClosable);
  plain->orderFront(nullptr);
  plain->performMiniaturize(nullptr);
  EXPECT_FALSE(plain->isMiniaturized());
  auto window = shownWindow();
  window->performMiniaturize(nullptr);
  EXPECT_TRUE(window->isMiniaturized());
}
