#include "HeardTest.h"

#include "appkit/NSScreen.h"
#include "foundation/NSNotificationCenter.h"
#include "testing/Defaults.h"

#include <string>
#include <vector>

using namespace platform::testing;

namespace {
// Notes when it hears of a new backing scale, and at which scale.
class ScaleWatchingView : public NSView {
public:
  void viewDidChangeBackingProperties() override {
    HeardTest::note("view at " + std::to_string(window()->backingScaleFactor()));
  }
};

class Screens : public HeardTest {
protected:
  std::shared_ptr<NSWindow> watchedWindow(NSRect contentRect, const char *name) {
    auto window = makeWindow(contentRect);
    auto view = alloc<ScaleWatchingView>();
    view->initWithFrame(NSMakeRect(0, 0, 10, 10));
    window->contentView()->addSubview(view);
    for (auto *notification : {&platform::NSWindowDidChangeBackingPropertiesNotification,
                               &platform::NSWindowDidChangeScreenNotification})
      tokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
          *notification, window, nullptr, [this, name](NSNotification &n) {
            heard.push_back(std::string(name) + " " + n.name());
          }));
    return window;
  }
};
} // namespace

TEST_F(Screens, SetUpWithAMenuBarEachAndTheDockOnTheMainOne) {
  setScreens({{NSMakeRect(0, 0, 1440, 900), 2}, {NSMakeRect(1440, 0, 1920, 1080), 1}});
  auto screens = NSScreen::screens();
  ASSERT_EQ(screens.size(), 2u);
  EXPECT_EQ(NSScreen::mainScreen(), screens[0]);
  EXPECT_EQ(screens[0]->visibleFrame(),
            NSMakeRect(0, kDockHeight, 1440, 900 - kDockHeight - kMenuBarHeight));
  EXPECT_EQ(screens[1]->visibleFrame(), NSMakeRect(1440, 0, 1920, 1080 - kMenuBarHeight));
  EXPECT_EQ(screens[1]->backingScaleFactor(), 1);
}

TEST_F(Screens, ANewScaleReachesTheViewsThenTheObserversOfTheWindowsOnThatScreen) {
  setScreens({{NSMakeRect(0, 0, 1440, 900), 2}, {NSMakeRect(1440, 0, 1920, 1080), 1}});
  auto onMain = watchedWindow(NSMakeRect(100, 100, 400, 300), "main");
  watchedWindow(NSMakeRect(1600, 100, 400, 300), "other");
  setBackingScaleFactor(*NSScreen::mainScreen(), 1.5);
  EXPECT_EQ(onMain->backingScaleFactor(), 1.5);
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "view at 1.500000",
                       "main " + platform::NSWindowDidChangeBackingPropertiesNotification}));
  heard.clear();
  setBackingScaleFactor(*NSScreen::mainScreen(), 1.5);
  EXPECT_TRUE(heard.empty());
}

TEST_F(Screens, MovingToAnotherScreenChangesTheWindowsScreenAndScale) {
  setScreens({{NSMakeRect(0, 0, 1440, 900), 2}, {NSMakeRect(1440, 0, 1920, 1080), 1}});
  auto window = watchedWindow(NSMakeRect(100, 100, 400, 300), "main");
  window->setFrameOrigin(NSMakePoint(1100, 100));
  EXPECT_TRUE(heard.empty());
  window->setFrameOrigin(NSMakePoint(1600, 100));
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "main " + platform::NSWindowDidChangeScreenNotification, "view at 1.000000",
                       "main " + platform::NSWindowDidChangeBackingPropertiesNotification}));
}
