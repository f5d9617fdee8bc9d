#include "PlatformTest.h"

#include "foundation/NSNotificationCenter.h"

#include <string>
#include <vector>

using namespace platform::testing;

namespace {
// Records the window notifications one window posts, by name.
class WindowNotifications : public PlatformTest {
protected:
  void listenTo(const std::shared_ptr<NSWindow> &window) {
    for (auto *name :
         {&platform::NSWindowDidMoveNotification, &platform::NSWindowDidResizeNotification,
          &platform::NSWindowDidChangeBackingPropertiesNotification,
          &platform::NSWindowWillCloseNotification})
      tokens.push_back(NSNotificationCenter::defaultCenter()->addObserverForName(
          *name, window, nullptr, [this](NSNotification &n) { heard.push_back(n.name()); }));
  }
  std::vector<NSObjectRef> tokens;
  std::vector<std::string> heard;
};

struct FrameChange {
  const char *what;
  NSRect to;
  std::vector<std::string> posted;
};

class FrameChanges : public WindowNotifications,
                     public ::testing::WithParamInterface<FrameChange> {};
} // namespace

TEST_P(FrameChanges, PostMoveForTheOriginAndResizeForTheSize) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  listenTo(window);
  window->setFrame(GetParam().to, true);
  EXPECT_EQ(heard, GetParam().posted) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameChanges,
    ::testing::Values(FrameChange{"same frame", NSMakeRect(100, 100, 800, 628), {}},
                      FrameChange{"origin",
                                  NSMakeRect(150, 90, 800, 628),
                                  {platform::NSWindowDidMoveNotification}},
                      FrameChange{"size",
                                  NSMakeRect(100, 100, 640, 480),
                                  {platform::NSWindowDidResizeNotification}},
                      FrameChange{"both",
                                  NSMakeRect(0, 0, 640, 480),
                                  {platform::NSWindowDidMoveNotification,
                                   platform::NSWindowDidResizeNotification}}));

namespace {
// Notes each backing change it hears of, with the scale it then finds.
class BackingView : public NSView {
public:
  std::vector<std::string> *heard = nullptr;
  void viewDidChangeBackingProperties() override {
    heard->push_back("view at " + std::to_string(window()->backingScaleFactor()));
  }
};
} // namespace

TEST_F(WindowNotifications, MovingOntoAScreenOfAnotherScaleChangesBackingProperties) {
  addScreen(NSMakeRect(1728, 0, 1920, 1080), NSMakeRect(1728, 0, 1920, 1055), 1.0);
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300));
  auto outer = alloc<BackingView>(), inner = alloc<BackingView>();
  outer->initWithFrame(NSMakeRect(0, 0, 50, 50));
  inner->initWithFrame(NSMakeRect(0, 0, 10, 10));
  outer->heard = inner->heard = &heard;
  window->contentView()->addSubview(outer);
  outer->addSubview(inner);
  listenTo(window);
  window->setFrameOrigin(NSMakePoint(2000, 100));
  EXPECT_EQ(heard, (std::vector<std::string>{
                       platform::NSWindowDidMoveNotification, "view at " + std::to_string(1.0),
                       "view at " + std::to_string(1.0),
                       platform::NSWindowDidChangeBackingPropertiesNotification}))
      << "every view, deepest included, before the window's observers";
  heard.clear();
  window->setFrameOrigin(NSMakePoint(2100, 100));
  EXPECT_EQ(heard, (std::vector<std::string>{platform::NSWindowDidMoveNotification}));
}

TEST_F(WindowNotifications, CloseAnnouncesItselfAndTakesTheWindowOffScreen) {
  auto window = makeWindow();
  window->makeKeyAndOrderFront(nullptr);
  bool visibleWhenAnnounced = false;
  auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
      platform::NSWindowWillCloseNotification, window, nullptr,
      [&](NSNotification &) { visibleWhenAnnounced = window->isVisible(); });
  window->close();
  EXPECT_TRUE(visibleWhenAnnounced);
  EXPECT_FALSE(window->isVisible());
  NSNotificationCenter::defaultCenter()->removeObserver(token);
}

TEST_F(WindowNotifications, ReleasedWhenClosedDoesNotOutliveTheOwnersReference) {
  for (bool released : {true, false}) {
    auto window = makeWindow();
    window->setReleasedWhenClosed(released);
    window->makeKeyAndOrderFront(nullptr);
    window->close();
    std::weak_ptr<NSWindow> weak = window;
    EXPECT_FALSE(weak.expired()) << "the owner still holds it";
    window.reset();
    EXPECT_TRUE(weak.expired()) << "released when closed: " << released;
  }
}
