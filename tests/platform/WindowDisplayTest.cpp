#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "appkit/NSScreen.h"
#include "testing/Defaults.h"

#include <vector>

using namespace platform::testing;

namespace {

struct Drawn {
  NSRect frame;
  NSRect container;
  NSPoint close;
};

// Notes each window as the window server draws it.
class WindowDisplay : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = makeWindow(NSMakeRect(100, 100, 800, 600));
    window->makeKeyAndOrderFront(nullptr);
    runUntilIdle();
    setWindowDisplayObserver([this](NSWindow &w) {
      auto close = w.standardWindowButton(NSWindowCloseButton);
      drawn.push_back({w.frame(), close->superview()->superview()->frame(), close->frame().origin});
    });
  }

  // Moved out of the title bar's own layout, as an application placing its
  // buttons does.
  void moveTitlebarParts() {
    auto close = window->standardWindowButton(NSWindowCloseButton);
    auto container = close->superview()->superview();
    container->setFrame(
        NSMakeRect(0, window->frame().size.height - 50, window->frame().size.width, 50));
    close->setFrameOrigin(NSMakePoint(30, 17));
  }

  std::shared_ptr<NSWindow> window;
  std::vector<Drawn> drawn;
};

const NSPoint kDefaultClose{kFirstWindowButtonX, (kTitlebarHeight - kWindowButtonHeight) / 2};

} // namespace

TEST_F(WindowDisplay, SetFrameWithDisplayLaysOutAndDrawsBeforeItReturns) {
  moveTitlebarParts();
  window->setFrame(NSMakeRect(100, 100, 700, 500), false);
  EXPECT_TRUE(drawn.empty());
  window->setFrame(NSMakeRect(100, 100, 600, 400), true);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_EQ(drawn[0].frame, NSMakeRect(100, 100, 600, 400));
  EXPECT_EQ(drawn[0].container, NSMakeRect(0, 400 - kTitlebarHeight, 600, kTitlebarHeight));
  EXPECT_EQ(drawn[0].close, kDefaultClose) << "laid out before it was drawn";
  window->display();
  EXPECT_EQ(drawn.size(), 2u);
  window->orderOut(nullptr);
  window->setFrame(NSMakeRect(100, 100, 700, 500), true);
  EXPECT_EQ(drawn.size(), 2u) << "a window off screen is not drawn";
}

TEST_F(WindowDisplay, AZoomDrawsEachStepOfItsAnimation) {
  NSRect from = window->frame();
  window->performZoom(nullptr);
  ASSERT_EQ(drawn.size(), static_cast<std::size_t>(kZoomAnimationSteps));
  EXPECT_EQ(drawn.back().frame, kMainScreenVisibleFrame);
  for (std::size_t i = 1; i < drawn.size(); ++i)
    EXPECT_GT(drawn[i].frame.size.width, drawn[i - 1].frame.size.width) << "step " << i;
  EXPECT_GT(drawn.front().frame.size.width, from.size.width);
  drawn.clear();
  window->performZoom(nullptr);
  ASSERT_EQ(drawn.size(), static_cast<std::size_t>(kZoomAnimationSteps));
  EXPECT_EQ(drawn.back().frame, from);
}

TEST_F(WindowDisplay, ARemovedStandardButtonIsGoneFromTheTitleBar) {
  auto zoom = window->standardWindowButton(NSWindowZoomButton);
  removeStandardButton(*window, NSWindowZoomButton);
  EXPECT_EQ(window->standardWindowButton(NSWindowZoomButton), nullptr);
  EXPECT_EQ(zoom->superview(), nullptr);
  window->setTitle("Another title");
  window->layoutIfNeeded();
  EXPECT_EQ(window->standardWindowButton(NSWindowCloseButton)->frame().origin, kDefaultClose);
}
