#include "PlatformTest.h"

#include "appkit/NSControl.h"
#include "testing/Defaults.h"

#include <array>

using namespace platform::testing;

namespace {

// Each release's title bar, written out rather than read from the
// stand-in's own table: close, minimise and zoom's left edges, and the
// size and height every button has.
struct Release {
  std::int64_t major;
  std::array<CGFloat, 3> buttonX;
  NSSize buttonSize;
  CGFloat buttonY;
  CGFloat titlebarHeight;
};

void PrintTo(const Release &r, std::ostream *os) { *os << "macOS " << r.major; }

class TitlebarRelease : public PlatformTest, public ::testing::WithParamInterface<Release> {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    setSystemVersion(GetParam().major, 0);
    window = makeWindow(NSMakeRect(100, 100, 600, 400));
    for (NSWindowButton b : {NSWindowCloseButton, NSWindowMiniaturizeButton, NSWindowZoomButton})
      buttons[b] = window->standardWindowButton(b);
  }

  std::array<CGFloat, 3> buttonX() const {
    return {buttons[0]->frame().origin.x, buttons[1]->frame().origin.x,
            buttons[2]->frame().origin.x};
  }

  std::shared_ptr<NSWindow> window;
  std::array<std::shared_ptr<NSButton>, 3> buttons;
};

} // namespace

TEST_P(TitlebarRelease, LaysTheButtonsOutAtTheReleasesPitchAndSize) {
  const Release &r = GetParam();
  EXPECT_EQ(buttonX(), r.buttonX);
  for (auto &button : buttons)
    EXPECT_EQ(button->frame().size, r.buttonSize);
  EXPECT_EQ(buttons[0]->frame().origin.y, r.buttonY);
  EXPECT_EQ(buttons[0]->superview()->superview()->frame().size.height, r.titlebarHeight);
  EXPECT_EQ(window->frame().size.height - window->contentView()->frame().size.height,
            r.titlebarHeight);
}

// From macOS 26 the shown buttons close up over a hidden one at the next
// layout, the hidden one keeping its frame; before, every button keeps its
// place.
TEST_P(TitlebarRelease, ClosesTheRowUpOverAHiddenButtonFromMacOS26) {
  const Release &r = GetParam();
  const bool closesUp = r.major >= 26;
  buttons[NSWindowCloseButton]->setHidden(true);
  EXPECT_EQ(buttonX(), r.buttonX) << "not before the layout pass";
  window->layoutIfNeeded();
  std::array<CGFloat, 3> closedUp = {r.buttonX[0], r.buttonX[0], r.buttonX[1]};
  EXPECT_EQ(buttonX(), closesUp ? closedUp : r.buttonX);

  buttons[NSWindowCloseButton]->setHidden(false);
  buttons[NSWindowMiniaturizeButton]->setHidden(true);
  window->layoutIfNeeded();
  // The minimise button keeps the frame the last layout gave it.
  closedUp = {r.buttonX[0], r.buttonX[0], r.buttonX[1]};
  EXPECT_EQ(buttonX(), closesUp ? closedUp : r.buttonX);

  buttons[NSWindowMiniaturizeButton]->setHidden(false);
  window->layoutIfNeeded();
  EXPECT_EQ(buttonX(), r.buttonX);
}

INSTANTIATE_TEST_SUITE_P(Releases, TitlebarRelease,
                         ::testing::Values(Release{15, {7, 27, 47}, {14, 16}, 6, 28},
                                           Release{26, {7, 30, 53}, {16, 16}, 6, 28}),
                         [](const auto &info) {
                           return "macOS" + std::to_string(info.param.major);
                         });
