#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "foundation/NSNotificationCenter.h"
#include "testing/Defaults.h"

#include <functional>
#include <set>

using namespace platform::testing;

namespace {

std::shared_ptr<NSView> containerOf(const NSWindow &window) {
  return window.standardWindowButton(NSWindowCloseButton)->superview()->superview();
}

NSRect defaultButtonFrame(int index) {
  return NSMakeRect(kFirstWindowButtonX + index * (kWindowButtonWidth + kWindowButtonGap),
                    (kTitlebarHeight - kWindowButtonHeight) / 2, kWindowButtonWidth,
                    kWindowButtonHeight);
}

// Moves the container and the buttons out of the title bar's own layout, as
// an application placing its buttons does.
void moveTitlebarParts(NSWindow &window) {
  auto container = containerOf(window);
  NSRect frame = container->frame();
  container->setFrame(NSMakeRect(0, window.frame().size.height - 50, frame.size.width, 50));
  for (NSWindowButton b : {NSWindowCloseButton, NSWindowMiniaturizeButton, NSWindowZoomButton})
    window.standardWindowButton(b)->setFrameOrigin(NSMakePoint(30 + 25 * b, 17));
}

struct LayoutCase {
  const char *name;
  std::function<void(NSWindow &)> change;
  // Whether the title bar goes back to its own layout.
  bool relaysOut;
};

void PrintTo(const LayoutCase &c, std::ostream *os) { *os << c.name; }
std::string caseName(const ::testing::TestParamInfo<LayoutCase> &info) { return info.param.name; }

class TitlebarLayout : public PlatformTest, public ::testing::WithParamInterface<LayoutCase> {};
using TitlebarLayoutPass = PlatformTest;

const LayoutCase kLayoutCases[] = {
    {"Resize", [](NSWindow &w) { w.setContentSize(NSMakeSize(640, 480)); }, true},
    {"Zoom", [](NSWindow &w) { w.performZoom(nullptr); }, true},
    {"EnterFullScreen",
     [](NSWindow &w) {
       w.toggleFullScreen(nullptr);
       advanceTime(kFullScreenTransitionDuration);
     },
     true},
    {"NewTitle", [](NSWindow &w) { w.setTitle("Another title"); }, true},
    {"NewStyle",
     [](NSWindow &w) { w.setStyleMask(w.styleMask() | NSWindowStyleMaskFullSizeContentView); },
     true},
    {"Move", [](NSWindow &w) { w.setFrameOrigin(NSMakePoint(300, 200)); }, false},
};

} // namespace

TEST_P(TitlebarLayout, PutsTheContainerAndTheButtonsBackInTheNextLayoutPass) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  window->makeKeyAndOrderFront(nullptr);
  runUntilIdle();
  moveTitlebarParts(*window);
  runUntilIdle();
  NSRect movedContainer = containerOf(*window)->frame();
  NSRect movedClose = window->standardWindowButton(NSWindowCloseButton)->frame();

  std::set<NSObject *> posted;
  auto token = NSNotificationCenter::defaultCenter()->addObserverForName(
      platform::NSViewFrameDidChangeNotification, nullptr, nullptr,
      [&](NSNotification &n) { posted.insert(n.object().get()); });
  GetParam().change(*window);
  runUntilIdle();
  NSNotificationCenter::defaultCenter()->removeObserver(token);

  auto container = containerOf(*window);
  // In full screen, the title bar is laid out in the toolbar window.
  NSSize size = container->window()->frame().size;
  if (!GetParam().relaysOut) {
    EXPECT_EQ(container->frame(), movedContainer);
    EXPECT_EQ(window->standardWindowButton(NSWindowCloseButton)->frame(), movedClose);
    return;
  }
  EXPECT_EQ(container->frame(),
            NSMakeRect(0, size.height - kTitlebarHeight, size.width, kTitlebarHeight));
  EXPECT_TRUE(posted.count(container.get()));
  for (NSWindowButton b : {NSWindowCloseButton, NSWindowMiniaturizeButton, NSWindowZoomButton}) {
    auto button = window->standardWindowButton(b);
    EXPECT_EQ(button->frame(), defaultButtonFrame(b)) << "button " << b;
    EXPECT_TRUE(posted.count(button.get())) << "button " << b << " posted its frame change";
  }
}

INSTANTIATE_TEST_SUITE_P(Changes, TitlebarLayout, ::testing::ValuesIn(kLayoutCases), caseName);

TEST_F(TitlebarLayoutPass, WaitsForTheLayoutPassAndSkipsAButtonTakenOutOfTheTitleBar) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  moveTitlebarParts(*window);
  auto close = window->standardWindowButton(NSWindowCloseButton);
  auto content = window->contentView();
  close->removeFromSuperview();
  content->addSubview(close);
  NSRect movedMinimise = window->standardWindowButton(NSWindowMiniaturizeButton)->frame();

  window->setTitle("Another title");
  EXPECT_EQ(window->standardWindowButton(NSWindowMiniaturizeButton)->frame(), movedMinimise)
      << "not before the layout pass";
  window->layoutIfNeeded();
  EXPECT_EQ(window->standardWindowButton(NSWindowMiniaturizeButton)->frame(),
            defaultButtonFrame(NSWindowMiniaturizeButton));
  EXPECT_EQ(close->frame().origin, NSMakePoint(30, 17)) << "no longer in the title bar";
}
