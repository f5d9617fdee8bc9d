#include "PlatformTest.h"
#include "ScreenSampling.h"
#include "appkit/NSColor.h"
#include "appkit/NSScreen.h"
#include "quartzcore/CALayer.h"
#include "testing/Defaults.h"
#include "windowserver/WindowServer.h"

using namespace platform::testing;

namespace {
class WindowStyleDrawing : public PlatformTest {
protected:
  platform::ScreenImage screen() { return platform::compositeScreen(*NSScreen::mainScreen()); }

  std::shared_ptr<NSWindow> colouredWindow(NSRect contentRect, NSWindowStyleMask style,
                                           CGColorRef color) {
    auto window = makeWindow(contentRect, style);
    window->setHasShadow(false);
    auto page = alloc<NSView>()->initWithFrame(window->contentView()->bounds());
    page->setWantsLayer(true);
    page->layer()->setBackgroundColor(std::move(color));
    window->contentView()->addSubview(page);
    window->orderFront(nullptr);
    return window;
  }
};
} // namespace

TEST_F(WindowStyleDrawing, ATransparentTitleBarShowsTheFullSizeContentUnderIt) {
  auto window = colouredWindow(NSMakeRect(100, 100, 400, 300),
                               kStandardStyle | NSWindowStyleMaskFullSizeContentView,
                               CGColorCreateSRGB(0, 0.5, 0, 1));
  NSPoint inTitlebar{300, 100 + 300 - kTitlebarHeight / 2};
  EXPECT_TRUE(looksLike(screen().pixelAt(inTitlebar), rgb(0.90, 0.90, 0.91)));
  window->setTitlebarAppearsTransparent(true);
  EXPECT_TRUE(looksLike(screen().pixelAt(inTitlebar), rgb(0, 0.5, 0)));
}

TEST_F(WindowStyleDrawing, AVisibleTitleShowsAsABarInTheMiddleOfTheTitleBar) {
  auto window =
      colouredWindow(NSMakeRect(100, 100, 400, 300), kStandardStyle, CGColorCreateSRGB(1, 1, 1, 1));
  window->setTitle("Twelve chars");
  NSPoint middle{300, 400 + kTitlebarHeight / 2};
  Pixel title = screen().pixelAt(middle);
  EXPECT_TRUE(looksLike(title, rgb(0.30, 0.30, 0.32))) << title;
  // Twelve characters of seven points, centred.
  EXPECT_TRUE(looksLike(screen().pixelAt({300 - 41, middle.y}), rgb(0.30, 0.30, 0.32)));
  EXPECT_TRUE(looksLike(screen().pixelAt({300 - 43, middle.y}), rgb(0.90, 0.90, 0.91)));
  window->setTitleVisibility(NSWindowTitleHidden);
  EXPECT_TRUE(looksLike(screen().pixelAt(middle), rgb(0.90, 0.90, 0.91)));
}

TEST_F(WindowStyleDrawing, AFullScreenWindowHasTheScreenToItself) {
  colouredWindow(NSMakeRect(1200, 700, 300, 200), kStandardStyle, CGColorCreateSRGB(1, 0, 0, 1));
  auto window =
      colouredWindow(NSMakeRect(100, 100, 400, 300), kStandardStyle, CGColorCreateSRGB(0, 0, 1, 1));
  window->setOpaque(false);
  window->setBackgroundColor(NSColor::clearColor());
  window->toggleFullScreen(nullptr);
  auto image = screen();
  // Where the other window was, the desktop shows through the full-screen
  // window's clear background.
  double t = 800.0 / kMainScreenFrame.size.height;
  auto mix = [t](int c) {
    return kDesktopBottomColor[c] + t * (kDesktopTopColor[c] - kDesktopBottomColor[c]);
  };
  EXPECT_TRUE(looksLike(image.pixelAt({1300, 800}), rgb(mix(0), mix(1), mix(2))));
  EXPECT_TRUE(looksLike(image.pixelAt({50, 50}), rgb(0, 0, 1)));
}
