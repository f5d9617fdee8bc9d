#include "TrafficLightsTesting.h"

#include "quartzcore/CACurrentMediaTime.h"
#include "quartzcore/CALayer.h"
#include "testing/EventTesting.h"

#include <memory>
#include <vector>

using namespace traffic_lights_testing;

namespace {

struct Pictured {
  NSRect container;
  std::array<NSRect, 3> buttons;
  CATransform3D zoomTransform;
  CGPoint zoomAnchor;
  bool minimiseHidden;
  bool closeEnabled;
};

class TitlebarThroughLayout : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window = makeWindow(NSMakeRect(100, 100, 800, 600));
    window->makeKeyAndOrderFront(nullptr);
    runUntilIdle();
    id = static_cast<std::int32_t>(window->windowNumber());
  }

  // The window as each drawn frame shows it.
  void pictureEachDrawing() {
    setWindowDisplayObserver([this](NSWindow &w) {
      if (&w != window.get())
        return;
      auto buttons = buttonsOf(w);
      auto &zoom = *buttons[2]->layer();
      pictured.push_back({containerOf(w)->frame(),
                          {buttons[0]->frame(), buttons[1]->frame(), buttons[2]->frame()},
                          zoom.transform(),
                          zoom.anchorPoint(),
                          buttons[1]->isHidden(),
                          buttons[0]->isEnabled()});
    });
  }

  void putEverything() {
    ASSERT_TRUE(placeFromHost(*window, 30, 20));
    ASSERT_EQ(callFromHostThread([&] {
                return buttonbridge().traffic_lights_apply_button(id, 2, 0.6, 4, -2, 1.5);
              }),
              0);
    ASSERT_EQ(callFromHostThread(
                  [&] { return buttonbridge().traffic_lights_set_button_hidden(id, 1, 1); }),
              0);
    ASSERT_EQ(callFromHostThread(
                  [&] { return buttonbridge().traffic_lights_set_button_enabled(id, 0, 0); }),
              0);
  }

  void expectPut(const Pictured &p, std::size_t step) {
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(p.buttons[i].origin, NSMakePoint(30 + i * kStep, 20 - kWindowButtonHeight / 2))
          << "frame " << step << " button " << i;
    EXPECT_EQ(p.container.size.height, 40) << "frame " << step;
    EXPECT_EQ(p.zoomTransform, expectedTransform()) << "frame " << step;
    EXPECT_EQ(p.zoomAnchor, CGPointMake(0.5, 0.5)) << "frame " << step;
    EXPECT_TRUE(p.minimiseHidden) << "frame " << step;
    EXPECT_FALSE(p.closeEnabled) << "frame " << step;
  }

  static CATransform3D expectedTransform() {
    return CATransform3DScale(CATransform3DTranslate(CATransform3DIdentity, 4, -2, 0), 1.5, 1.5, 1);
  }

  std::shared_ptr<NSWindow> window;
  std::int32_t id = 0;
  std::vector<Pictured> pictured;
};

} // namespace

// Every frame of a live resize, of a zoom and of a resize shows the buttons
// where they were put, looking as they were made to look.
TEST_F(TitlebarThroughLayout, EveryDrawnFrameShowsTheButtonsWhereAndAsTheyWerePut) {
  putEverything();
  pictureEachDrawing();
  double t = CACurrentMediaTime();
  NSPoint corner{799.5, 0.5};
  postMouseEvent(NSEventTypeLeftMouseDown, *window, corner, t);
  for (int i = 1; i <= 6; ++i)
    postMouseEvent(NSEventTypeLeftMouseDragged, *window, {corner.x - 20 * i, corner.y + 10 * i},
                   t + i / 60.0);
  postMouseEvent(NSEventTypeLeftMouseUp, *window, {corner.x - 120, corner.y + 60}, t + 0.2);
  deliverPostedEvents();
  ASSERT_TRUE(frameglass().performWindowZoom(window->handle()));
  window->setContentSize(NSMakeSize(640, 480));
  runUntilIdle();
  ASSERT_GE(pictured.size(), 6u + kZoomAnimationSteps + 1);
  for (std::size_t i = 0; i < pictured.size(); ++i)
    expectPut(pictured[i], i);
}

// Full screen and back, a change of key window: the looks come back with
// the placement, and a button enabled again is AppKit's once more.
TEST_F(TitlebarThroughLayout, LooksSurviveFullScreenAndKeyChangesUntilReplaced) {
  putEverything();
  auto other = makeWindow(NSMakeRect(900, 100, 300, 300));
  other->makeKeyAndOrderFront(nullptr);
  window->makeKeyAndOrderFront(nullptr);
  window->toggleFullScreen(nullptr);
  advanceTime(kFullScreenTransitionDuration);
  window->toggleFullScreen(nullptr);
  advanceTime(kFullScreenTransitionDuration);
  runUntilIdle();
  pictureEachDrawing();
  window->display();
  ASSERT_EQ(pictured.size(), 1u);
  expectPut(pictured[0], 0);

  ASSERT_EQ(callFromHostThread(
                [&] { return buttonbridge().traffic_lights_set_button_enabled(id, 0, 1); }),
            0);
  ASSERT_EQ(
      callFromHostThread([&] { return buttonbridge().traffic_lights_set_button_hidden(id, 1, 0); }),
      0);
  auto buttons = buttonsOf(*window);
  buttons[0]->setEnabled(false);
  window->setContentSize(NSMakeSize(500, 400));
  runUntilIdle();
  EXPECT_TRUE(buttons[0]->isEnabled()) << "enabled by AppKit again";
  EXPECT_FALSE(buttons[1]->isHidden());
  EXPECT_EQ(buttons[2]->layer()->transform(), expectedTransform());
}

TEST_F(TitlebarThroughLayout, WithoutOneOfTheThreeButtonsPlacementFailsAndMovesNothing) {
  removeStandardButton(*window, NSWindowMiniaturizeButton);
  NSRect container = containerOf(*window)->frame();
  NSRect close = window->standardWindowButton(NSWindowCloseButton)->frame();
  EXPECT_FALSE(placeFromHost(*window, 30, 20));
  EXPECT_EQ(containerOf(*window)->frame(), container);
  EXPECT_EQ(window->standardWindowButton(NSWindowCloseButton)->frame(), close);
  EXPECT_EQ(shadowInvalidationCount(*window), 0);
}

// Kept until the window closes: then nothing is observed or done again.
TEST_F(TitlebarThroughLayout, NothingIsKeptOnceTheWindowCloses) {
  std::size_t observers = notificationObserverCount();
  putEverything();
  EXPECT_GT(notificationObserverCount(), observers);
  {
    platform::AutoreleaseScope pool;
    window->close();
  }
  EXPECT_EQ(notificationObserverCount(), observers);
  auto close = window->standardWindowButton(NSWindowCloseButton);
  close->setFrameOrigin(NSMakePoint(5, 5));
  EXPECT_EQ(close->frame().origin, NSMakePoint(5, 5));
  EXPECT_EQ(close->layer()->anchorPoint(), CGPointMake(0, 0));
  std::weak_ptr<NSWindow> weak = window;
  {
    platform::AutoreleaseScope pool;
    close.reset();
    window.reset();
  }
  runUntilIdle();
  EXPECT_TRUE(weak.expired()) << "the looks hold their window and buttons weakly";
}

// A window shown again after it closed keeps what is asked of it from then on.
TEST_F(TitlebarThroughLayout, AWindowShownAgainAfterClosingKeepsANewLook) {
  putEverything();
  {
    platform::AutoreleaseScope pool;
    window->close();
  }
  window->makeKeyAndOrderFront(nullptr);
  runUntilIdle();
  id = static_cast<std::int32_t>(window->windowNumber());
  ASSERT_EQ(callFromHostThread(
                [&] { return buttonbridge().traffic_lights_apply_button(id, 2, 0.6, 4, -2, 1.5); }),
            0);
  // AppKit moves the button, which resets its layer.
  auto zoomButton = window->standardWindowButton(NSWindowZoomButton);
  zoomButton->setFrameOrigin(NSMakePoint(zoomButton->frame().origin.x + 1, 4));
  runUntilIdle();
  auto &zoom = *zoomButton->layer();
  EXPECT_EQ(zoom.transform(), expectedTransform());
  EXPECT_EQ(zoom.anchorPoint(), CGPointMake(0.5, 0.5));
}
