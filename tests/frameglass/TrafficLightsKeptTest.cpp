#include "TrafficLightsTesting.h"

#include "appkit/NSControl.h"
#include "testing/Defaults.h"

#include <array>
#include <functional>
#include <limits>

using namespace platform::testing;
using namespace traffic_lights_testing;

namespace {

// What the title bar's own layout does, all in one turn of the main thread:
// the container first, then the buttons.
void layOutTheTitleBarByHand(NSWindow &window) {
  NSSize size = window.frame().size;
  containerOf(window)->setFrame(
      NSMakeRect(0, size.height - kTitlebarHeight, size.width, kTitlebarHeight));
  auto buttons = buttonsOf(window);
  for (int i = 0; i < 3; ++i)
    buttons[i]->setFrameOrigin(
        NSMakePoint(kFirstWindowButtonX + i * kStep, (kTitlebarHeight - kWindowButtonHeight) / 2));
}

struct Relayout {
  const char *name;
  std::function<void(NSWindow &)> layOut;
};

class TrafficLightsRelayout : public PlatformTest,
                              public ::testing::WithParamInterface<Relayout> {};

const Relayout kRelayouts[] = {
    {"TitleBarLaidOutByHand", layOutTheTitleBarByHand},
    {"ContainerMovedBack",
     [](NSWindow &w) {
       containerOf(w)->setFrame(NSMakeRect(0, w.frame().size.height - kTitlebarHeight,
                                           w.frame().size.width, kTitlebarHeight));
     }},
    {"ContainerMovedDownKeepingItsHeight",
     [](NSWindow &w) {
       NSRect frame = containerOf(w)->frame();
       frame.origin.y -= 12;
       containerOf(w)->setFrame(frame);
     }},
    // The last frame change the layout posts is the container's; a button it
    // moves after that tells no one.
    {"ButtonMovedUnseenAfterTheLastChange",
     [](NSWindow &w) {
       layOutTheTitleBarByHand(w);
       auto zoom = buttonsOf(w)[2];
       zoom->setPostsFrameChangedNotifications(false);
       zoom->setFrameOrigin(NSMakePoint(300, 2));
       zoom->setPostsFrameChangedNotifications(true);
     }},
    {"Resize", [](NSWindow &w) { w.setFrame(NSMakeRect(100, 100, 900, 500), true); }},
    {"Zoom", [](NSWindow &w) { ASSERT_TRUE(frameglass().performWindowZoom(w.handle())); }},
};

void PrintTo(const Relayout &r, std::ostream *os) { *os << r.name; }

std::string relayoutName(const ::testing::TestParamInfo<Relayout> &info) { return info.param.name; }
} // namespace

TEST_P(TrafficLightsRelayout, PutsTheRowBackOnTheNextTurn) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  ASSERT_TRUE(placeFromHost(*window, 20, 20));
  int shadows = shadowInvalidationCount(*window);
  GetParam().layOut(*window);
  runUntilIdle();
  expectPlacedAt(*window, 20, 20);
  EXPECT_GT(shadowInvalidationCount(*window), shadows) << "the shadow recomputed";

  GetParam().layOut(*window);
  advanceTime(0);
  expectPlacedAt(*window, 20, 20);
}

INSTANTIATE_TEST_SUITE_P(Layouts, TrafficLightsRelayout, ::testing::ValuesIn(kRelayouts),
                         relayoutName);

using TrafficLightsKept = PlatformTest;

TEST_F(TrafficLightsKept, ALaterCallReplacesThePositionAndAFailedOneKeepsIt) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  std::size_t observers = notificationObserverCount();
  ASSERT_TRUE(placeFromHost(*window, 20, 20));
  std::size_t placed = notificationObserverCount();
  EXPECT_GT(placed, observers);
  ASSERT_TRUE(place(*window, 30, 14));
  expectPlacedAt(*window, 30, 14);
  EXPECT_EQ(notificationObserverCount(), placed) << "the first placement's observers went";
  EXPECT_FALSE(place(*window, std::numeric_limits<double>::quiet_NaN(), 40));
  EXPECT_FALSE(placeFromHost(*window, 40, std::numeric_limits<double>::infinity()));

  window->setFrame(NSMakeRect(100, 100, 900, 500), true);
  runUntilIdle();
  expectPlacedAt(*window, 30, 14);
}

// However many frame changes a layout makes, and however the placement
// itself moves the container, each layout is answered once.
TEST_F(TrafficLightsKept, EachLayoutIsAnsweredByOnePlacement) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  ASSERT_TRUE(placeFromHost(*window, 20, 20));
  ASSERT_EQ(shadowInvalidationCount(*window), 1);
  for (int layout = 1; layout <= 2; ++layout) {
    containerOf(*window)->setFrame(NSMakeRect(0, 500, 800, 30));
    layOutTheTitleBarByHand(*window);
    runUntilIdle();
    expectPlacedAt(*window, 20, 20);
    EXPECT_EQ(shadowInvalidationCount(*window), 1 + layout) << "the shadow recomputed once";
  }
}

// Right after the placement, a frame change that moves nothing of it
// recomputes no shadow either.
TEST_F(TrafficLightsKept, AChangeRightAfterThePlacementThatMovesNothingRecomputesNoShadow) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  ASSERT_TRUE(placeFromHost(*window, 20, 20));
  int invalidations = shadowInvalidationCount(*window);
  auto zoom = buttonsOf(*window)[2];
  zoom->setFrameSize(zoom->frame().size);
  zoom->setFrame(zoom->frame());
  containerOf(*window)->setFrame(containerOf(*window)->frame());
  runUntilIdle();
  expectPlacedAt(*window, 20, 20);
  EXPECT_EQ(shadowInvalidationCount(*window), invalidations);
}

// In full screen the title bar is in a window of its own: the call answers
// true and keeps the placement, which the buttons take once the window
// leaves full screen; the layouts meanwhile recompute no shadow.
TEST_F(TrafficLightsKept, APlacementMadeInFullScreenIsTakenOnLeavingIt) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  window->makeKeyAndOrderFront(nullptr);
  window->toggleFullScreen(nullptr);
  advanceTime(kFullScreenTransitionDuration);
  ASSERT_TRUE(window->styleMask() & NSWindowStyleMaskFullScreen);
  EXPECT_TRUE(placeFromHost(*window, 30, 18));
  int invalidations = shadowInvalidationCount(*window);
  layOutTheTitleBarByHand(*window);
  runUntilIdle();
  EXPECT_EQ(shadowInvalidationCount(*window), invalidations);
  window->toggleFullScreen(nullptr);
  advanceTime(kFullScreenTransitionDuration);
  runUntilIdle();
  expectPlacedAt(*window, 30, 18);
}

// A frame change that leaves the buttons where they were put moves nothing
// back and recomputes no shadow.
TEST_F(TrafficLightsKept, AChangeThatMovesNothingOfThePlacementIsLeftAlone) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  ASSERT_TRUE(placeFromHost(*window, 20, 20));
  layOutTheTitleBarByHand(*window);
  runUntilIdle();
  int invalidations = shadowInvalidationCount(*window);
  auto container = containerOf(*window);
  NSRect frame = container->frame();
  container->setFrame(NSMakeRect(2, frame.origin.y, frame.size.width - 2, frame.size.height));
  runUntilIdle();
  EXPECT_EQ(container->frame(),
            NSMakeRect(2, frame.origin.y, frame.size.width - 2, frame.size.height));
  EXPECT_EQ(shadowInvalidationCount(*window), invalidations);
}

TEST_F(TrafficLightsKept, EachWindowKeepsItsOwn) {
  auto a = makeWindow(NSMakeRect(100, 100, 800, 600));
  auto b = makeWindow(NSMakeRect(200, 200, 600, 400));
  ASSERT_TRUE(placeFromHost(*a, 20, 20));
  ASSERT_TRUE(placeFromHost(*b, 40, 16));
  layOutTheTitleBarByHand(*a);
  layOutTheTitleBarByHand(*b);
  runUntilIdle();
  expectPlacedAt(*a, 20, 20);
  expectPlacedAt(*b, 40, 16);
}

TEST_F(TrafficLightsKept, NothingIsAppliedOrLeftOnceTheWindowCloses) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  window->makeKeyAndOrderFront(nullptr);
  std::size_t observers = notificationObserverCount();
  ASSERT_TRUE(placeFromHost(*window, 20, 20));
  // Laid out again, put back at once, and closed before the next turn comes,
  // all in one event.
  {
    platform::AutoreleaseScope pool;
    layOutTheTitleBarByHand(*window);
    expectPlacedAt(*window, 20, 20);
    window->close();
  }
  runUntilIdle();
  EXPECT_EQ(notificationObserverCount(), observers);
  layOutTheTitleBarByHand(*window);
  runUntilIdle();
  expectTitlebarsOwnLayout(*window);
  window->setFrame(NSMakeRect(100, 100, 900, 500), true);
  runUntilIdle();
  expectTitlebarsOwnLayout(*window);

  layOutTheTitleBarByHand(*window);
  containerOf(*window)->setFrame(NSMakeRect(0, 400, 900, 50));
  runUntilIdle();
  EXPECT_EQ(containerOf(*window)->frame(), NSMakeRect(0, 400, 900, 50));

  std::weak_ptr<NSWindow> weak = window;
  {
    platform::AutoreleaseScope pool;
    window.reset();
  }
  EXPECT_TRUE(weak.expired()) << "the placement holds its window weakly";
}

TEST_F(TrafficLightsKept, AWindowLetGoWithoutClosingTakesItsPlacementAlong) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  std::size_t observers = notificationObserverCount();
  ASSERT_TRUE(placeFromHost(*window, 20, 20));
  std::weak_ptr<NSWindow> weak = window;
  // Laid out again, and gone before the placement's turn comes, all in one
  // event.
  {
    platform::AutoreleaseScope pool;
    window->setFrame(NSMakeRect(100, 100, 900, 500), true);
    window.reset();
  }
  EXPECT_TRUE(weak.expired());
  runUntilIdle();
  EXPECT_EQ(notificationObserverCount(), observers);
}

// AppKit makes new buttons on some changes of style: the placement follows
// them, and lets go of the old ones.
TEST_F(TrafficLightsKept, FollowsTheButtonsAStyleChangeMakesAnew) {
  constexpr NSWindowStyleMask kFullSize = kStandardStyle | NSWindowStyleMaskFullSizeContentView;
  const std::vector<NSWindowStyleMask> changes[] = {
      {NSWindowStyleMaskBorderless, kStandardStyle}, {kFullSize}, {kFullSize, kStandardStyle}};
  for (const auto &styles : changes) {
    auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
    window->makeKeyAndOrderFront(nullptr);
    ASSERT_TRUE(placeFromHost(*window, 30, 20));
    std::size_t observers = notificationObserverCount();
    auto old = buttonsOf(*window);
    for (NSWindowStyleMask style : styles)
      window->setStyleMask(style);
    runUntilIdle();
    ASSERT_NE(buttonsOf(*window)[0], old[0]);
    expectPlacedAt(*window, 30, 20);
    EXPECT_EQ(notificationObserverCount(), observers);
    window->setContentSize(NSMakeSize(640, 480));
    runUntilIdle();
    expectPlacedAt(*window, 30, 20);
    window->close();
  }
}
