#include "TrafficLightsTesting.h"

#include "appkit/NSControl.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "testing/Defaults.h"
#include "testing/EventTesting.h"

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

using namespace platform::testing;
using namespace traffic_lights_testing;

using TrafficLights = PlatformTest;

TEST_F(TrafficLights, RowStartsAtXAndIsCentredYBelowTheTopAndASecondCallChangesNothing) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  NSRect containerBefore = containerOf(*window)->frame();
  EXPECT_TRUE(callFromHostThread([&] { return place(*window, 20, 20); }));

  auto buttons = buttonsOf(*window);
  CGFloat buttonY = 20 - kWindowButtonHeight / 2;
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(buttons[i]->frame(),
              NSMakeRect(20 + i * kStep, buttonY, kWindowButtonWidth, kWindowButtonHeight))
        << "button " << i;
  NSRect container = containerOf(*window)->frame();
  EXPECT_EQ(container, NSMakeRect(containerBefore.origin.x, window->frame().size.height - 40,
                                  containerBefore.size.width, 40));
  EXPECT_EQ(shadowInvalidationCount(*window), 1);

  EXPECT_TRUE(place(*window, 20, 20));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(buttons[i]->frame().origin, NSMakePoint(20 + i * kStep, buttonY));
  EXPECT_EQ(containerOf(*window)->frame(), container);
  EXPECT_EQ(shadowInvalidationCount(*window), 2);
}

// Other systems draw other buttons: the row keeps the size and spacing it
// finds.
TEST_F(TrafficLights, KeepsTheButtonsSizeAndSpacingAsItFindsThem) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  auto buttons = buttonsOf(*window);
  for (int i = 0; i < 3; ++i)
    buttons[i]->setFrame(NSMakeRect(5 + i * 21, 4, 12, 20));
  EXPECT_TRUE(callFromHostThread([&] { return place(*window, 30, 24); }));
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(buttons[i]->frame(), NSMakeRect(30 + i * 21, 14, 12, 20)) << "button " << i;
  EXPECT_EQ(containerOf(*window)->frame().size.height, 48);
}

TEST_F(TrafficLights, TheHoverFollowsThePlacedRow) {
  auto window = makeWindow();
  ASSERT_TRUE(placeFromHost(*window, 30, 20));
  expectHoverFollows(*window, 30, 20);
}

class TrafficLightsHeight : public PlatformTest, public ::testing::WithParamInterface<double> {};

// Down to half a button's height the container is twice y tall; below that
// the row lies against the window's top edge in a container as tall as the
// buttons.
TEST_P(TrafficLightsHeight, ContainerIsTwiceYTallButNeverShorterThanTheButtons) {
  double y = GetParam();
  double centre = std::max(y, kWindowButtonHeight / 2);
  auto window = makeWindow();
  EXPECT_TRUE(place(*window, 12, y));
  auto container = containerOf(*window)->frame();
  EXPECT_EQ(container.size.height, 2 * centre);
  EXPECT_EQ(container.origin.y, window->frame().size.height - 2 * centre);
  EXPECT_EQ(buttonsOf(*window)[0]->frame().origin,
            NSMakePoint(12, centre - kWindowButtonHeight / 2));
}

INSTANTIATE_TEST_SUITE_P(Heights, TrafficLightsHeight,
                         ::testing::Values(kWindowButtonHeight / 2, 0.0, -5.0, 3.0, 30.0));

namespace {
struct UnknownTitlebar {
  const char *name;
  // Rebuilds the window's title bar into one the placement does not know.
  void (*change)(NSWindow &window);
};

// The title bar's own view, with the buttons, moved into a plain view in the
// frame view.
void intoAPlainContainer(NSWindow &window) {
  auto container = containerOf(window);
  auto titlebar = window.standardWindowButton(NSWindowCloseButton)->superview();
  auto plain = alloc<NSView>();
  plain->initWithFrame(container->frame());
  titlebar->removeFromSuperview();
  plain->addSubview(titlebar);
  window.rootView()->addSubview(plain);
}

void intoTheContentView(NSWindow &window) {
  auto container = containerOf(window);
  container->removeFromSuperview();
  window.contentView()->addSubview(container);
}

void narrowed(NSWindow &window) {
  auto container = containerOf(window);
  NSRect frame = container->frame();
  frame.size.width -= 100;
  container->setFrame(frame);
}

class TrafficLightsUnknownTitlebar : public PlatformTest,
                                     public ::testing::WithParamInterface<UnknownTitlebar> {};
} // namespace

TEST_P(TrafficLightsUnknownTitlebar, FailsAndNothingMoves) {
  auto window = makeWindow();
  GetParam().change(*window);
  NSRect containerBefore = containerOf(*window)->frame();
  std::array<NSRect, 3> before;
  for (int i = 0; i < 3; ++i)
    before[i] = buttonsOf(*window)[i]->frame();
  EXPECT_FALSE(placeFromHost(*window, 40, 30));
  EXPECT_EQ(containerOf(*window)->frame(), containerBefore);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(buttonsOf(*window)[i]->frame(), before[i]) << "button " << i;
  EXPECT_EQ(shadowInvalidationCount(*window), 0);
}

INSTANTIATE_TEST_SUITE_P(Titlebars, TrafficLightsUnknownTitlebar,
                         ::testing::Values(UnknownTitlebar{"APlainContainer", &intoAPlainContainer},
                                           UnknownTitlebar{"InTheContentView", &intoTheContentView},
                                           UnknownTitlebar{"NarrowerThanTheWindow", &narrowed}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(TrafficLights, ACloseButtonOutsideTheTitleBarFailsAndNothingMoves) {
  auto window = makeWindow();
  auto buttons = buttonsOf(*window);
  NSRect containerBefore = containerOf(*window)->frame();
  NSRect miniBefore = buttons[1]->frame();
  buttons[0]->removeFromSuperview();
  EXPECT_FALSE(callFromHostThread([&] { return place(*window, 20, 20); }));
  EXPECT_EQ(buttons[1]->superview()->superview()->frame(), containerBefore);
  EXPECT_EQ(buttons[1]->frame(), miniBefore);
  EXPECT_EQ(shadowInvalidationCount(*window), 0);
}

TEST_F(TrafficLights, AWindowWithoutButtonsFails) {
  auto window = makeWindow(NSMakeRect(0, 0, 300, 200), NSWindowStyleMaskBorderless);
  EXPECT_FALSE(place(*window, 20, 20));
  EXPECT_EQ(shadowInvalidationCount(*window), 0);
}

// The buttons' layers would raise for such frames.
TEST_F(TrafficLights, APositionWhoseFramesWouldNotBeFiniteFailsAndNothingMoves) {
  constexpr double kMax = std::numeric_limits<double>::max();
  auto window = makeWindow();
  auto buttons = buttonsOf(*window);
  for (auto &button : buttons)
    button->setWantsLayer(true);
  NSRect containerBefore = containerOf(*window)->frame();
  NSRect closeBefore = buttons[0]->frame();
  struct Case {
    double x, y;
  };
  for (const Case &c : {Case{std::numeric_limits<double>::quiet_NaN(), 20},
                        Case{20, std::numeric_limits<double>::infinity()}, Case{20, kMax},
                        Case{20, -1e308}, Case{kMax, 20}, Case{20, 1e154},
                        // Within the bound itself, but the title bar would be twice as tall.
                        Case{20, 7e152}}) {
    EXPECT_FALSE(callFromHostThread([&] { return place(*window, c.x, c.y); })) << c.x << " " << c.y;
    EXPECT_EQ(containerOf(*window)->frame(), containerBefore);
    EXPECT_EQ(buttons[0]->frame(), closeBefore);
  }
  EXPECT_EQ(shadowInvalidationCount(*window), 0);
  EXPECT_TRUE(place(*window, 1e152, 20)) << "far, but within what layout computes with";
  EXPECT_TRUE(place(*window, 1e153, 20)) << "the bound itself";
}

namespace {

// The user drags the lower-right corner by (dx, dy), in steps.
void dragResizeCorner(const NSWindow &window, CGFloat dx, CGFloat dy) {
  NSPoint from = NSMakePoint(window.frame().size.width - 2, 2);
  double t = CACurrentMediaTime();
  postMouseEvent(NSEventTypeLeftMouseDown, window, from, t);
  for (int i = 1; i <= 3; ++i)
    postMouseEvent(NSEventTypeLeftMouseDragged, window,
                   NSMakePoint(from.x + dx * i / 3, from.y + dy * i / 3), t + i / 60.0);
  postMouseEvent(NSEventTypeLeftMouseUp, window, NSMakePoint(from.x + dx, from.y + dy), t + 0.1);
  deliverPostedEvents();
}

void toggleFullScreen(NSWindow &window) {
  window.toggleFullScreen(nullptr);
  advanceTime(kFullScreenTransitionDuration);
}

struct LayoutEvent {
  const char *name;
  std::function<void(NSWindow &)> happen;
  // The window ends at another size.
  bool resizes;
  // The window ends in full screen, its title bar in the toolbar window.
  bool fullScreen = false;
};

struct KeptCase {
  LayoutEvent event;
  double x, y;
};

void PrintTo(const KeptCase &c, std::ostream *os) { *os << c.event.name << " " << c.y; }

const LayoutEvent kLayoutEvents[] = {
    {"Resize", [](NSWindow &w) { w.setContentSize(NSMakeSize(640, 480)); }, true},
    {"LiveResize", [](NSWindow &w) { dragResizeCorner(w, -150, -90); }, true},
    {"Zoom",
     [](NSWindow &w) {
       EXPECT_TRUE(callFromHostThread([&] { return frameglass().performWindowZoom(w.handle()); }));
     },
     true},
    {"ZoomAndBack",
     [](NSWindow &w) {
       w.performZoom(nullptr);
       runUntilIdle();
       w.performZoom(nullptr);
     },
     false},
    {"FullScreen", [](NSWindow &w) { toggleFullScreen(w); }, true, true},
    {"FullScreenAndBack",
     [](NSWindow &w) {
       toggleFullScreen(w);
       toggleFullScreen(w);
     },
     false},
    {"NewTitle", [](NSWindow &w) { w.setTitle("Another title"); }, false},
};

// Half the title bar's height keeps the container at the title bar's own
// frame, so only the buttons move when the title bar is laid out again.
std::vector<KeptCase> keptCases() {
  std::vector<KeptCase> cases;
  for (auto &event : kLayoutEvents)
    for (double y : {20.0, kTitlebarHeight / 2})
      cases.push_back({event, 30, y});
  return cases;
}

std::string keptCaseName(const ::testing::TestParamInfo<KeptCase> &info) {
  return std::string(info.param.event.name) + (info.param.y == 20 ? "" : "WithinTheTitleBar");
}

class KeptPlacement : public PlatformTest, public ::testing::WithParamInterface<KeptCase> {};
} // namespace

TEST_P(KeptPlacement, ComesBackAfterTheTitleBarIsLaidOutAgain) {
  auto c = GetParam();
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  window->makeKeyAndOrderFront(nullptr);
  runUntilIdle();
  ASSERT_TRUE(callFromHostThread([&] { return place(*window, c.x, c.y); }));
  NSSize before = window->frame().size;

  c.event.happen(*window);
  runUntilIdle();
  EXPECT_EQ(window->frame().size != before, c.event.resizes);
  if (!c.event.fullScreen) {
    expectPlacedAt(*window, c.x, c.y);
    expectHoverFollows(*window, c.x, c.y);
    return;
  }
  // The toolbar window's title bar is AppKit's: the placement waits.
  auto toolbar = containerOf(*window)->window();
  ASSERT_NE(toolbar, window);
  EXPECT_EQ(containerOf(*window)->frame(),
            NSMakeRect(0, 0, toolbar->frame().size.width, kTitlebarHeight));
  auto buttons = buttonsOf(*window);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(buttons[i]->frame().origin, NSMakePoint(kFirstWindowButtonX + i * kStep,
                                                      (kTitlebarHeight - kWindowButtonHeight) / 2))
        << "button " << i;
  toggleFullScreen(*window);
  runUntilIdle();
  expectPlacedAt(*window, c.x, c.y);
  expectHoverFollows(*window, c.x, c.y);
}

INSTANTIATE_TEST_SUITE_P(Events, KeptPlacement, ::testing::ValuesIn(keptCases()), keptCaseName);

TEST_F(TrafficLights, ALaterCallReplacesTheKeptPlacement) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  ASSERT_TRUE(place(*window, 20, 20));
  std::size_t observersOfOnePlacement = notificationObserverCount();
  ASSERT_TRUE(callFromHostThread([&] { return place(*window, 44, 12); }));
  EXPECT_EQ(notificationObserverCount(), observersOfOnePlacement);

  window->setContentSize(NSMakeSize(500, 400));
  runUntilIdle();
  expectPlacedAt(*window, 44, 12);
  window->setTitle("Another title");
  runUntilIdle();
  expectPlacedAt(*window, 44, 12);
}

TEST_F(TrafficLights, AClosedWindowKeepsNoPlacementAndNothingOfItStaysAlive) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  window->makeKeyAndOrderFront(nullptr);
  ASSERT_TRUE(callFromHostThread([&] { return place(*window, 20, 20); }));
  // A layout is still to come as the window closes.
  window->setTitle("Another title");
  {
    platform::AutoreleaseScope pool;
    window->close();
  }
  EXPECT_EQ(notificationObserverCount(), 0u);
  runUntilIdle();
  expectTitlebarsOwnLayout(*window);

  window->setTitle("Another title");
  window->setContentSize(NSMakeSize(700, 500));
  runUntilIdle();
  expectTitlebarsOwnLayout(*window);

  std::weak_ptr<NSWindow> weak = window;
  {
    platform::AutoreleaseScope pool;
    window.reset();
  }
  EXPECT_TRUE(weak.expired());
}
