#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ScreenSampling.h"
#include "appkit/NSColor.h"
#include "appkit/NSControl.h"
#include "appkit/NSScreen.h"
#include "quartzcore/CALayer.h"
#include "testing/Defaults.h"
#include "webkit/WKWebView.h"
#include "windowserver/WindowServer.h"

#include <cstring>
#include <filesystem>
#include <fstream>

using namespace platform::testing;

namespace {

class CompositorTest : public PlatformTest {
protected:
  platform::ScreenImage screen() { return platform::compositeScreen(*NSScreen::mainScreen()); }

  // A window that shows only what its views draw, as a runtime's window with
  // its own backdrop does.
  std::shared_ptr<NSWindow> clearWindow(NSRect contentRect,
                                        NSWindowStyleMask style = kStandardStyle) {
    auto window = makeWindow(contentRect, style);
    window->setOpaque(false);
    window->setBackgroundColor(NSColor::clearColor());
    window->setTitlebarAppearsTransparent(true);
    window->orderFront(nullptr);
    return window;
  }

  // A layer-backed view filling the content view, in one colour.
  std::shared_ptr<NSView> fillContent(NSWindow &window, CGColorRef color) {
    auto content = window.contentView();
    auto page = alloc<NSView>()->initWithFrame(content->bounds());
    page->setWantsLayer(true);
    page->layer()->setBackgroundColor(std::move(color));
    content->addSubview(page);
    return page;
  }

  NSPoint buttonCentre(NSWindow &window, NSWindowButton which) {
    auto button = window.standardWindowButton(which);
    NSRect bounds = button->bounds();
    NSPoint inWindow = button->convertPointToView(
        {bounds.origin.x + bounds.size.width / 2, bounds.origin.y + bounds.size.height / 2},
        nullptr);
    return {window.frame().origin.x + inWindow.x, window.frame().origin.y + inWindow.y};
  }
};

TEST_F(CompositorTest, ImageCoversTheScreenAtItsBackingScaleAndShowsTheDesktop) {
  auto image = screen();
  EXPECT_EQ(image.pixelWidth(), kMainScreenFrame.size.width * kMainScreenBackingScale);
  EXPECT_EQ(image.pixelHeight(), kMainScreenFrame.size.height * kMainScreenBackingScale);
  for (CGFloat y : {1.0, 500.0, 1116.0})
    EXPECT_TRUE(looksLike(image.pixelAt({300, y}), desktopAt(y))) << y;
}

TEST_F(CompositorTest, OpaqueWindowShowsItsBackgroundAndTitleBar) {
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300));
  window->setHasShadow(false);
  window->setBackgroundColor(NSColor::colorWithSRGBRed(0.2, 0.4, 0.8, 1));
  window->orderFront(nullptr);
  auto image = screen();
  EXPECT_TRUE(looksLike(image.pixelAt({300, 250}), rgb(0.2, 0.4, 0.8)));
  Pixel titlebar = image.pixelAt({300, 100 + 300 + kTitlebarHeight / 2});
  EXPECT_TRUE(looksLike(titlebar, rgb(0.90, 0.90, 0.91)));

  window->setTitlebarAppearsTransparent(true);
  EXPECT_TRUE(
      looksLike(screen().pixelAt({300, 100 + 300 + kTitlebarHeight / 2}), rgb(0.2, 0.4, 0.8)));
}

TEST_F(CompositorTest, RoundedCornerShowsTheDesktopAndClipsTheContent) {
  auto window = clearWindow(NSMakeRect(200, 200, 400, 300));
  window->setHasShadow(false);
  fillContent(*window, CGColorCreateSRGB(1, 1, 1, 1));
  ASSERT_TRUE(
      callFromHostThread([&] { return frameglass().setWindowCornerRadius(window->handle(), 24); }));
  auto image = screen();
  EXPECT_TRUE(looksLike(image.pixelAt({201, 201}), desktopAt(201)));
  EXPECT_TRUE(looksLike(image.pixelAt({599, 499}), desktopAt(499)));
  EXPECT_TRUE(looksLike(image.pixelAt({201, 350}), rgb(1, 1, 1)));
  EXPECT_TRUE(looksLike(image.pixelAt({230, 230}), rgb(1, 1, 1)));
  // Above the content the transparent title bar shows the desktop.
  EXPECT_TRUE(looksLike(image.pixelAt({400, 510}), desktopAt(510)));
}

TEST_F(CompositorTest, CloseButtonIsDrawnWhereItWasPlaced) {
  auto window = clearWindow(NSMakeRect(200, 200, 400, 300));
  window->setHasShadow(false);
  auto close = window->standardWindowButton(NSWindowCloseButton);
  close->setFrameOrigin({60, 2});
  NSPoint centre = buttonCentre(*window, NSWindowCloseButton);
  auto image = screen();
  Pixel red = image.pixelAt(centre);
  EXPECT_GT(red.red, 230) << red;
  EXPECT_LT(red.blue, 110) << red;
  // Just outside the circle, the desktop.
  EXPECT_TRUE(looksLike(image.pixelAt({centre.x + 7.5, centre.y}), desktopAt(centre.y)));
}

TEST_F(CompositorTest, DisabledButtonIsGrey) {
  auto window = clearWindow(NSMakeRect(200, 200, 400, 300), NSWindowStyleMaskTitled |
                                                                NSWindowStyleMaskClosable |
                                                                NSWindowStyleMaskMiniaturizable);
  window->setHasShadow(false);
  auto number = static_cast<std::int32_t>(window->windowNumber());
  ASSERT_EQ(callFromHostThread(
                [&] { return buttonbridge().traffic_lights_set_button_enabled(number, 1, 0); }),
            0);
  auto image = screen();
  // Minimise switched off, zoom off for a window that cannot be resized.
  for (NSWindowButton grey : {NSWindowMiniaturizeButton, NSWindowZoomButton}) {
    Pixel p = image.pixelAt(buttonCentre(*window, grey));
    EXPECT_LE(channelDistance(p, {p.red, p.red, p.red, 255}), 2) << p;
    EXPECT_GT(p.red, 150) << p;
  }
  EXPECT_GT(image.pixelAt(buttonCentre(*window, NSWindowCloseButton)).red, 230);
}

// macOS 26 draws 14 pt discs, 15 12 pt ones.
TEST_F(CompositorTest, ButtonDiscIsTheReleasesSize) {
  const Pixel red = rgb(1.00, 0.37, 0.34);
  for (auto [system, radius] : {std::pair<std::int64_t, CGFloat>{15, 6}, {26, 7}}) {
    setSystemVersion(system, 0);
    auto window = clearWindow(NSMakeRect(200, 200, 400, 300));
    window->setHasShadow(false);
    NSPoint centre = buttonCentre(*window, NSWindowCloseButton);
    auto image = screen();
    EXPECT_TRUE(looksLike(image.pixelAt({centre.x + radius - 0.75, centre.y}), red)) << system;
    EXPECT_TRUE(looksLike(image.pixelAt({centre.x + radius + 0.75, centre.y}), desktopAt(centre.y)))
        << system;
    window->close();
  }
}

// On macOS 26 the others close up over the hidden button; before, its
// place stays empty.
TEST_F(CompositorTest, HiddenButtonIsNotDrawnAndShownAgainIs) {
  const Pixel yellow = rgb(1.00, 0.74, 0.18), green = rgb(0.16, 0.78, 0.25);
  for (std::int64_t system : {15, 26}) {
    setSystemVersion(system, 0);
    auto window = clearWindow(NSMakeRect(200, 200, 400, 300));
    window->setHasShadow(false);
    auto number = static_cast<std::int32_t>(window->windowNumber());
    NSPoint close = buttonCentre(*window, NSWindowCloseButton);
    NSPoint zoom = buttonCentre(*window, NSWindowZoomButton);
    ASSERT_EQ(callFromHostThread(
                  [&] { return buttonbridge().traffic_lights_set_button_hidden(number, 0, 1); }),
              0);
    auto image = screen();
    const bool closesUp = system >= 26;
    EXPECT_TRUE(looksLike(image.pixelAt(close), closesUp ? yellow : desktopAt(close.y))) << system;
    EXPECT_TRUE(looksLike(image.pixelAt(zoom), closesUp ? desktopAt(zoom.y) : green)) << system;

    ASSERT_EQ(callFromHostThread(
                  [&] { return buttonbridge().traffic_lights_set_button_hidden(number, 0, 0); }),
              0);
    image = screen();
    EXPECT_TRUE(looksLike(image.pixelAt(close), rgb(1.00, 0.37, 0.34))) << system;
    EXPECT_TRUE(looksLike(image.pixelAt(zoom), green)) << system;
    window->close();
  }
}

TEST_F(CompositorTest, ButtonIsDrawnWithItsLayersOpacityAndTransform) {
  auto window = clearWindow(NSMakeRect(200, 200, 400, 300));
  window->setHasShadow(false);
  auto number = static_cast<std::int32_t>(window->windowNumber());
  NSPoint centre = buttonCentre(*window, NSWindowZoomButton);
  ASSERT_EQ(callFromHostThread([&] {
              return buttonbridge().traffic_lights_apply_button(number, 2, 0.5, 40, -3, 1);
            }),
            0);
  auto image = screen();
  EXPECT_TRUE(looksLike(image.pixelAt(centre), desktopAt(centre.y)));
  Pixel moved = image.pixelAt({centre.x + 40, centre.y - 3});
  Pixel desktop = desktopAt(centre.y - 3);
  Pixel green = rgb(0.16, 0.78, 0.25);
  auto half = [](int a, int b) { return static_cast<std::uint8_t>((a + b) / 2); };
  EXPECT_TRUE(looksLike(moved, {half(green.red, desktop.red), half(green.green, desktop.green),
                                half(green.blue, desktop.blue), 255}));

  // Scaled about its centre: twice the size, the same centre.
  ASSERT_EQ(callFromHostThread(
                [&] { return buttonbridge().traffic_lights_apply_button(number, 2, 1, 0, 0, 2); }),
            0);
  image = screen();
  EXPECT_TRUE(looksLike(image.pixelAt(centre), green));
  const CGFloat doubled = kTitlebarMetrics.buttonDiameter;
  EXPECT_TRUE(looksLike(image.pixelAt({centre.x + doubled - 2, centre.y}), green));
  EXPECT_TRUE(looksLike(image.pixelAt({centre.x + doubled + 1, centre.y}), desktopAt(centre.y)));
}

TEST_F(CompositorTest, VibrancyShowsWhatLiesBehindBlurredUnderTheMaterial) {
  auto back = makeWindow(NSMakeRect(100, 100, 300, 300));
  back->setHasShadow(false);
  back->setBackgroundColor(NSColor::colorWithSRGBRed(1, 0, 0, 1));
  back->orderFront(nullptr);
  auto front = makeWindow(NSMakeRect(250, 150, 400, 300));
  front->orderFront(nullptr);
  ASSERT_TRUE(
      callFromHostThread([&] { return frameglass().enableWindowVibrancy(front->handle()); }));
  front->setHasShadow(false);
  auto image = screen();
  // The menu material: light grey at 62 %.
  auto under = [](Pixel behind) {
    auto mix = [](double material, int b) {
      return static_cast<std::uint8_t>(0.62 * material * 255 + 0.38 * b + 0.5);
    };
    return Pixel{mix(0.93, behind.red), mix(0.93, behind.green), mix(0.94, behind.blue), 255};
  };
  EXPECT_TRUE(looksLike(image.pixelAt({300, 250}), under(rgb(1, 0, 0)), 4));
  EXPECT_TRUE(looksLike(image.pixelAt({600, 250}), under(desktopAt(250)), 4));
  // Across the red window's edge the backdrop fades from one to the other.
  Pixel edge = image.pixelAt({400, 250});
  EXPECT_GT(edge.red, under(desktopAt(250)).red + 10) << edge;
  EXPECT_LT(edge.red, under(rgb(1, 0, 0)).red - 10) << edge;
}

// An inactive material is drawn flat, without what lies behind: always in
// the inactive state, in a window that is not key when it follows the window.
TEST_F(CompositorTest, VibrancyStateDecidesWhetherTheBackdropIsLive) {
  auto back = makeWindow(NSMakeRect(100, 100, 300, 300));
  back->setHasShadow(false);
  back->setBackgroundColor(NSColor::colorWithSRGBRed(1, 0, 0, 1));
  back->orderFront(nullptr);
  auto front = makeWindow(NSMakeRect(250, 150, 400, 300));
  front->orderFront(nullptr);
  ASSERT_TRUE(
      callFromHostThread([&] { return frameglass().enableWindowVibrancy(front->handle()); }));
  front->setHasShadow(false);
  const Pixel flat = rgb(0.93, 0.93, 0.94);
  struct Case {
    std::int32_t state;
    bool key;
    bool live;
  };
  for (auto [state, key, live] :
       {Case{1, false, true}, Case{0, true, true}, Case{0, false, false}, Case{2, true, false}}) {
    ASSERT_TRUE(callFromHostThread([&, state = state] {
      return frameglass().setWindowVibrancyMaterial(front->handle(), 5, state);
    }));
    if (key)
      front->makeKeyWindow();
    else
      back->makeKeyWindow();
    auto image = screen();
    EXPECT_EQ(looksLike(image.pixelAt({300, 250}), flat, 4), !live) << state << " " << key;
    EXPECT_EQ(looksLike(image.pixelAt({600, 250}), flat, 4), !live) << "over the desktop too";
  }
}

TEST_F(CompositorTest, VibrancyBlursAgainOnlyWhenWhatLiesBehindChanges) {
  auto back = makeWindow(NSMakeRect(100, 100, 300, 300));
  back->setHasShadow(false);
  back->setBackgroundColor(NSColor::colorWithSRGBRed(1, 0, 0, 1));
  back->orderFront(nullptr);
  auto front = makeWindow(NSMakeRect(250, 150, 400, 300));
  front->orderFront(nullptr);
  ASSERT_TRUE(
      callFromHostThread([&] { return frameglass().enableWindowVibrancy(front->handle()); }));
  auto first = screen();
  EXPECT_EQ(backdropBlurCount(), 1);
  auto again = screen();
  EXPECT_EQ(backdropBlurCount(), 1) << "nothing behind changed";
  EXPECT_EQ(std::memcmp(first.bytes(), again.bytes(), first.bytesPerRow() * first.pixelHeight()),
            0);

  back->setBackgroundColor(NSColor::colorWithSRGBRed(0, 0, 1, 1));
  Pixel overBlue = screen().pixelAt({300, 250});
  EXPECT_EQ(backdropBlurCount(), 2);
  EXPECT_GT(overBlue.blue, first.pixelAt({300, 250}).blue + 40) << overBlue;
  // Moving the window changes what lies behind it.
  front->setFrameOrigin({260, 150});
  screen();
  EXPECT_EQ(backdropBlurCount(), 3);
}

TEST_F(CompositorTest, ShadowIsDrawnWholeOnEverySideAtEveryScale) {
  auto window = clearWindow(NSMakeRect(300, 300, 400, 300));
  fillContent(*window, CGColorCreateSRGB(1, 1, 1, 1));
  // Beside and below the window, inside the shadow's blur: past the left and
  // right edges, and past the bottom edge by twice the shadow's offset.
  const NSPoint shaded[] = {{294, 400}, {706, 400}, {500, 280}};
  const NSRect around = NSMakeRect(240, 240, 520, 420);
  auto area = platform::compositeScreen(*NSScreen::mainScreen(), around, 1);
  auto whole = screen();
  for (NSPoint p : shaded) {
    EXPECT_LT(brightness(whole.pixelAt(p)), brightness(desktopAt(p.y)) - 6)
        << p.x << ", " << p.y << ": " << whole.pixelAt(p) << " over " << desktopAt(p.y);
    EXPECT_LT(brightness(area.pixelAt(p)), brightness(desktopAt(p.y)) - 6)
        << p.x << ", " << p.y << ": " << area.pixelAt(p) << " over " << desktopAt(p.y);
  }
}

TEST_F(CompositorTest, WebViewShowsThePlaceholderPage) {
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300));
  window->setHasShadow(false);
  auto content = window->contentView();
  content->addSubview(alloc<WKWebView>()->initWithFrame(content->bounds()));
  window->orderFront(nullptr);
  auto image = screen();
  EXPECT_TRUE(looksLike(image.pixelAt({300, 110}), rgb(1, 1, 1)));
  EXPECT_TRUE(looksLike(image.pixelAt({300, 390}), rgb(0.23, 0.45, 0.86)));
}

TEST_F(CompositorTest, WindowAlphaBlendsWithWhatLiesBehind) {
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300));
  window->setHasShadow(false);
  window->setBackgroundColor(NSColor::colorWithSRGBRed(1, 0, 0, 1));
  window->setAlphaValue(0.25);
  window->orderFront(nullptr);
  Pixel desktop = desktopAt(250);
  auto blend = [](double a, int b) {
    return static_cast<std::uint8_t>(0.25 * a * 255 + 0.75 * b + 0.5);
  };
  EXPECT_TRUE(
      looksLike(screen().pixelAt({300, 250}),
                {blend(1, desktop.red), blend(0, desktop.green), blend(0, desktop.blue), 255}));
  window->setAlphaValue(0);
  EXPECT_TRUE(looksLike(screen().pixelAt({300, 250}), desktop));
}

TEST_F(CompositorTest, WindowsAreDrawnInTheirOrder) {
  auto back = makeWindow(NSMakeRect(100, 100, 400, 300));
  auto front = makeWindow(NSMakeRect(300, 200, 400, 300));
  back->setBackgroundColor(NSColor::colorWithSRGBRed(1, 0, 0, 1));
  front->setBackgroundColor(NSColor::colorWithSRGBRed(0, 0, 1, 1));
  back->orderFront(nullptr);
  front->orderFront(nullptr);
  NSPoint overlap{400, 300};
  EXPECT_TRUE(looksLike(screen().pixelAt(overlap), rgb(0, 0, 1)));
  back->orderFront(nullptr);
  EXPECT_TRUE(looksLike(screen().pixelAt(overlap), rgb(1, 0, 0)));
  front->setLevel(NSFloatingWindowLevel);
  back->orderFront(nullptr);
  EXPECT_TRUE(looksLike(screen().pixelAt(overlap), rgb(0, 0, 1)));
  front->orderOut(nullptr);
  EXPECT_TRUE(looksLike(screen().pixelAt(overlap), rgb(1, 0, 0)));
}

TEST_F(CompositorTest, ChildWindowsAreDrawnDirectlyAboveOrBelowTheirParent) {
  auto solid = [&](NSRect frame, double red, double green, double blue) {
    auto window = makeWindow(frame, NSWindowStyleMaskBorderless);
    window->setHasShadow(false);
    window->setBackgroundColor(NSColor::colorWithSRGBRed(red, green, blue, 1));
    return window;
  };
  auto other = solid(NSMakeRect(100, 100, 600, 400), 0, 1, 0);
  auto parent = solid(NSMakeRect(200, 200, 200, 200), 1, 0, 0);
  auto above = solid(NSMakeRect(350, 150, 100, 100), 1, 1, 0);
  auto below = solid(NSMakeRect(150, 350, 100, 100), 0, 0, 1);
  other->orderFront(nullptr);
  parent->orderFront(nullptr);
  parent->addChildWindow(above, NSWindowAbove);
  parent->addChildWindow(below, NSWindowBelow);
  NSPoint overParent{375, 225}, underParent{225, 375}, besideParent{175, 425};

  auto image = screen();
  EXPECT_TRUE(looksLike(image.pixelAt(overParent), rgb(1, 1, 0)));
  EXPECT_TRUE(looksLike(image.pixelAt(underParent), rgb(1, 0, 0)));
  EXPECT_TRUE(looksLike(image.pixelAt(besideParent), rgb(0, 0, 1))) << "above the other window";

  other->orderFront(nullptr);
  image = screen();
  for (NSPoint point : {overParent, underParent, besideParent})
    EXPECT_TRUE(looksLike(image.pixelAt(point), rgb(0, 1, 0)));

  // The parent brings its children along, each on its own side of it.
  parent->orderFront(nullptr);
  image = screen();
  EXPECT_TRUE(looksLike(image.pixelAt(overParent), rgb(1, 1, 0)));
  EXPECT_TRUE(looksLike(image.pixelAt(underParent), rgb(1, 0, 0)));
  EXPECT_TRUE(looksLike(image.pixelAt(besideParent), rgb(0, 0, 1)));
}

TEST_F(CompositorTest, ShadowKeepsItsShapeUntilInvalidatedOrResized) {
  auto window = clearWindow(NSMakeRect(300, 300, 400, 300));
  fillContent(*window, CGColorCreateSRGB(1, 1, 1, 1));
  // Just below the window's bottom left corner: under the shadow of a
  // square window, beside that of a rounded one.
  NSPoint corner{306, 296};
  Pixel squareShadow = screen().pixelAt(corner);
  EXPECT_LT(brightness(squareShadow), brightness(desktopAt(corner.y)) - 30) << squareShadow;

  auto layer = window->contentView();
  layer->setWantsLayer(true);
  layer->layer()->setCornerRadius(40);
  layer->layer()->setMasksToBounds(true);
  EXPECT_TRUE(looksLike(screen().pixelAt(corner), squareShadow));

  ASSERT_TRUE(
      callFromHostThread([&] { return frameglass().ensureWindowShadow(window->handle()); }));
  Pixel roundShadow = screen().pixelAt(corner);
  EXPECT_GT(brightness(roundShadow), brightness(squareShadow) + 20) << roundShadow;

  // A new size gives a new shadow even without an invalidation.
  layer->layer()->setCornerRadius(0);
  window->setFrame(NSMakeRect(300, 300, 420, 328), true);
  EXPECT_TRUE(looksLike(screen().pixelAt(corner), squareShadow, 6));
}

// The window server makes the shadow as it is invalidated, from the shape the
// window has then; a later change of shape alone leaves it as it was made.
TEST_F(CompositorTest, ShadowIsMadeFromTheShapeAtTheInvalidation) {
  auto window = clearWindow(NSMakeRect(300, 300, 400, 300));
  fillContent(*window, CGColorCreateSRGB(1, 1, 1, 1));
  NSPoint corner{306, 296};
  Pixel squareShadow = screen().pixelAt(corner);
  auto layer = window->contentView();
  layer->setWantsLayer(true);
  layer->layer()->setMasksToBounds(true);
  layer->layer()->setCornerRadius(40);
  window->invalidateShadow();
  layer->layer()->setCornerRadius(0);
  Pixel shadow = screen().pixelAt(corner);
  EXPECT_GT(brightness(shadow), brightness(squareShadow) + 20) << "the rounded shape " << shadow;
  window->invalidateShadow();
  EXPECT_TRUE(looksLike(screen().pixelAt(corner), squareShadow));
}

TEST_F(CompositorTest, AWindowGivenAClosedOnesNumberCastsItsOwnShadow) {
  auto rounded = clearWindow(NSMakeRect(300, 300, 400, 300));
  fillContent(*rounded, CGColorCreateSRGB(1, 1, 1, 1));
  auto content = rounded->contentView();
  content->setWantsLayer(true);
  content->layer()->setCornerRadius(40);
  content->layer()->setMasksToBounds(true);
  NSPoint corner{306, 296};
  Pixel roundShadow = screen().pixelAt(corner);
  rounded->close();
  reuseWindowNumber(*rounded);

  auto square = clearWindow(NSMakeRect(300, 300, 400, 300));
  fillContent(*square, CGColorCreateSRGB(1, 1, 1, 1));
  Pixel squareShadow = screen().pixelAt(corner);
  EXPECT_LT(brightness(squareShadow), brightness(roundShadow) - 20) << squareShadow;
}

TEST_F(CompositorTest, WindowWithoutShadowCastsNone) {
  auto window = clearWindow(NSMakeRect(300, 300, 400, 300));
  fillContent(*window, CGColorCreateSRGB(1, 1, 1, 1));
  window->setHasShadow(false);
  EXPECT_TRUE(looksLike(screen().pixelAt({450, 295}), desktopAt(295)));
  window->setHasShadow(true);
  EXPECT_LT(brightness(screen().pixelAt({450, 295})), brightness(desktopAt(295)) - 30);
}

TEST_F(CompositorTest, AreaAtAScaleOfItsOwn) {
  auto window = makeWindow(NSMakeRect(100, 100, 400, 300));
  window->setBackgroundColor(NSColor::colorWithSRGBRed(0, 1, 0, 1));
  window->orderFront(nullptr);
  auto image = platform::compositeScreen(*NSScreen::mainScreen(), NSMakeRect(50, 50, 100, 80), 1);
  EXPECT_EQ(image.pixelWidth(), 100);
  EXPECT_EQ(image.pixelHeight(), 80);
  EXPECT_TRUE(looksLike(image.pixel(99, 0), rgb(0, 1, 0)));
  EXPECT_TRUE(looksLike(image.pixel(0, 79), desktopAt(50.5), 4));
}

TEST_F(CompositorTest, WritesPNG) {
  auto path = std::filesystem::path(::testing::TempDir()) / "compositor-screen.png";
  auto image = platform::compositeScreen(*NSScreen::mainScreen(), NSMakeRect(0, 0, 64, 48), 2);
  ASSERT_TRUE(image.writePNG(path.string()));
  std::ifstream file(path, std::ios::binary);
  char signature[8] = {};
  file.read(signature, 8);
  EXPECT_EQ(std::string(signature + 1, 3), "PNG");
  std::filesystem::remove(path);
  EXPECT_FALSE(image.writePNG("/nonexistent-folder/screen.png"));
}

} // namespace
