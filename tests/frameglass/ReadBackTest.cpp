#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "ViewTrees.h"
#include "appkit/NSScreen.h"
#include "appkit/NSVisualEffectView.h"
#include "testing/Defaults.h"
#include "testing/MetalTesting.h"

#include <array>
#include <cstdint>
#include <string>

using namespace platform::testing;

namespace {
const FrameglassApi &fg() { return frameglass(); }

using Rect = std::array<double, 4>;

struct Buttons {
  bool read = false;
  Rect row{};
  std::array<Rect, 3> buttons{};
};

Buttons buttonsOf(void *handle) {
  return callFromHostThread([&] {
    Buttons b;
    b.read = fg().getWindowTrafficLights(handle, b.row.data(), b.buttons[0].data());
    return b;
  });
}

class ReadBack : public PlatformTest {};
} // namespace

// The frames come in the drag holes' convention, so that a page can keep
// its own content clear of the buttons, wherever they were placed.
TEST_F(ReadBack, TheButtonsAreWhereThePlacementPutThemFromTheContentViewsTopLeft) {
  for (bool fullSize : {true, false}) {
    auto window =
        makeWindow(NSMakeRect(100, 100, 800, 600),
                   kStandardStyle | (fullSize ? NSWindowStyleMaskFullSizeContentView : 0));
    // Below the title bar, the content view's top is the title bar's bottom.
    double top = fullSize ? 0 : kTitlebarHeight;
    Buttons before = buttonsOf(window->handle());
    ASSERT_TRUE(before.read);
    double gap = kWindowButtonGap;
    EXPECT_EQ(before.buttons[0][0], kFirstWindowButtonX);
    EXPECT_EQ(before.buttons[1][0], kFirstWindowButtonX + kWindowButtonWidth + gap);
    EXPECT_EQ(before.buttons[0][1] + kWindowButtonHeight / 2, kTitlebarHeight / 2 - top);
    EXPECT_EQ(before.row, (Rect{kFirstWindowButtonX, kTitlebarHeight / 2 - top - 8,
                                3 * kWindowButtonWidth + 2 * gap, kWindowButtonHeight}));

    ASSERT_TRUE(fg().setWindowTrafficLightsPosition(window->handle(), 20, 30));
    Buttons placed = buttonsOf(window->handle());
    EXPECT_EQ(placed.buttons[0][0], 20);
    EXPECT_EQ(placed.buttons[0][1] + placed.buttons[0][3] / 2, 30 - top);
    EXPECT_EQ(placed.buttons[2][2], kWindowButtonWidth);
    EXPECT_EQ(placed.row[0], 20);
  }
}

TEST_F(ReadBack, EachBackdropWithWhatItUses) {
  auto window = makeWindow();
  auto read = [&] {
    return callFromHostThread([&] {
      std::int32_t material = -7, state = -7, style = -7;
      std::int32_t kind = fg().getWindowBackdrop(window->handle(), &material, &state, &style);
      return std::array<std::int32_t, 4>{kind, material, state, style};
    });
  };
  EXPECT_EQ(read(), (std::array<std::int32_t, 4>{0, -7, -7, -7}));
  ASSERT_TRUE(fg().enableWindowVibrancy(window->handle()));
  EXPECT_EQ(read(), (std::array<std::int32_t, 4>{1, NSVisualEffectMaterialMenu, 1, -7}));
  ASSERT_TRUE(fg().setWindowVibrancyMaterial(window->handle(), 7, 2));
  EXPECT_EQ(read(), (std::array<std::int32_t, 4>{1, 7, 2, -7}));
  ASSERT_EQ(fg().setWindowGlassEffect(window->handle(), 1, 8, 0, 0, 0, 0), 2);
  EXPECT_EQ(read(), (std::array<std::int32_t, 4>{2, -7, -7, 1}));
  setSystemVersion(15, 5);
  ASSERT_EQ(fg().setWindowGlassEffect(window->handle(), 0, 8, 0, 0, 0, 0), 1);
  EXPECT_EQ(read(),
            (std::array<std::int32_t, 4>{3, NSVisualEffectMaterialWindowBackground, 1, -7}));
  ASSERT_TRUE(fg().disableWindowGlassEffect(window->handle()));
  EXPECT_EQ(read()[0], 0);
}

TEST_F(ReadBack, TheDragStripAndItsHolesAsGiven) {
  auto window = makeWindow();
  auto noStrip = callFromHostThread([&] {
    double inset = -1;
    bool read =
        fg().getNativeWindowDragRegion(window->handle(), &inset, nullptr, nullptr, 0, nullptr);
    return std::pair{read && inset == -1, std::string(fg().frameglassLastError())};
  });
  EXPECT_EQ(noStrip, std::pair(false, std::string("no drag strip in this window "
                                                  "(setNativeWindowDragRegion makes it)")));
  ASSERT_TRUE(fg().setNativeWindowDragRegion(window->handle(), 80, 28));
  const double holes[] = {100, 0, 120, 28, 300, 4, 20, 20};
  ASSERT_TRUE(fg().setNativeWindowDragExclusions(window->handle(), holes, 2));
  // Room for one hole only: the count says there are more.
  double inset = 0, height = 0;
  Rect first{};
  std::int32_t count = 0;
  EXPECT_TRUE(callFromHostThread([&] {
    return fg().getNativeWindowDragRegion(window->handle(), &inset, &height, first.data(), 1,
                                          &count);
  }));
  EXPECT_EQ(inset, 80);
  EXPECT_EQ(height, 28);
  EXPECT_EQ(first, (Rect{100, 0, 120, 28}));
  EXPECT_EQ(count, 2);
  // A window that grew keeps the strip's inset, height and holes.
  window->setFrame(NSMakeRect(100, 100, 1000, 700), true);
  std::array<double, 8> both{};
  EXPECT_TRUE(
      fg().getNativeWindowDragRegion(window->handle(), &inset, &height, both.data(), 2, &count));
  EXPECT_EQ(both, (std::array<double, 8>{100, 0, 120, 28, 300, 4, 20, 20}));
  EXPECT_EQ(inset, 80);
  EXPECT_EQ(height, 28);
  EXPECT_FALSE(
      fg().getNativeWindowDragRegion(window->handle(), nullptr, nullptr, nullptr, 2, nullptr));
  EXPECT_STREQ(fg().frameglassLastError(), "rects is null with a capacity of 2");
}

TEST_F(ReadBack, AReadChangesNothing) {
  auto window = makeWindow();
  ASSERT_TRUE(fg().setNativeWindowDragRegion(window->handle(), 80, 28));
  int invalidations = shadowInvalidationCount(*window);
  NSRect frame = window->frame();
  std::int32_t material = 0, state = 0, style = 0, count = 0;
  EXPECT_TRUE(callFromHostThread([&] {
    return fg().getWindowTrafficLights(window->handle(), nullptr, nullptr) &&
           fg().getWindowBackdrop(window->handle(), &material, &state, &style) == 0 &&
           fg().getNativeWindowDragRegion(window->handle(), nullptr, nullptr, nullptr, 0, &count);
  }));
  EXPECT_EQ(shadowInvalidationCount(*window), invalidations);
  EXPECT_EQ(window->frame(), frame);
  EXPECT_EQ(count, 0);
}

namespace {
struct GlowRead {
  std::int32_t state = -2, why = -2;
  bool operator==(const GlowRead &) const = default;
};

GlowRead glowOf(NSWindow &window) {
  return callFromHostThread([&] {
    GlowRead read;
    read.state = fg().getWindowGlow(window.handle(), &read.why);
    return read;
  });
}

bool glowOn(NSWindow &window, bool on = true) {
  return callFromHostThread([&] {
    return fg().setWindowGlow(window.handle(), on, 1, 0.5, 0.2, 1, 1, 0.5, 0.2, 1, 1, 0.5, 0.2, 1,
                              1, 0.5, 0.2, 1, 20, 1, 12, 1, 0.5, 1, true, 0.3, 0.3);
  });
}
} // namespace

// Whether the glow draws, and if not, why: what a runtime would otherwise
// learn only from a blank border.
TEST_F(ReadBack, TheGlowsStateAndWhyItDoesNotDraw) {
  auto window = makeWindow(NSMakeRect(100, 100, 300, 200));
  window->makeKeyAndOrderFront(nullptr);
  EXPECT_EQ(glowOf(*window), (GlowRead{0, 0}));
  ASSERT_TRUE(glowOn(*window));
  runUntilIdle();
  EXPECT_EQ(glowOf(*window), (GlowRead{1, 0}));
  window->miniaturize(nullptr);
  advanceTime(kMiniaturizeDuration);
  EXPECT_EQ(glowOf(*window), (GlowRead{2, 1}));
  window->deminiaturize(nullptr);
  advanceTime(kMiniaturizeDuration);
  EXPECT_EQ(glowOf(*window), (GlowRead{1, 0}));
  auto cover = makeWindow(NSMakeRect(0, 0, 1000, 800), NSWindowStyleMaskBorderless);
  cover->orderFront(nullptr);
  runUntilIdle();
  EXPECT_EQ(glowOf(*window), (GlowRead{2, 2}));
  cover->orderOut(nullptr);
  runUntilIdle();
  window->toggleFullScreen(nullptr);
  advanceTime(kFullScreenTransitionDuration);
  EXPECT_EQ(glowOf(*window), (GlowRead{2, 3}));
  window->toggleFullScreen(nullptr);
  advanceTime(kFullScreenTransitionDuration);
  EXPECT_EQ(glowOf(*window), (GlowRead{1, 0}));
  // Grown past what Metal can draw.
  setBackingScaleFactor(*NSScreen::mainScreen(), 4);
  window->setFrame(NSMakeRect(0, 0, 5000, 3000), true);
  runUntilIdle();
  EXPECT_EQ(glowOf(*window), (GlowRead{3, 3}));
  window->setFrame(NSMakeRect(100, 100, 300, 200), true);
  runUntilIdle();
  EXPECT_EQ(glowOf(*window), (GlowRead{1, 0}));
  ASSERT_TRUE(glowOn(*window, false));
  EXPECT_EQ(glowOf(*window), (GlowRead{0, 0}));
}

TEST_F(ReadBack, AGlowWithoutAMetalDeviceHasFailed) {
  setMetalDeviceAvailable(false);
  auto window = makeWindow(NSMakeRect(100, 100, 300, 200));
  window->makeKeyAndOrderFront(nullptr);
  ASSERT_TRUE(glowOn(*window));
  runUntilIdle();
  EXPECT_EQ(glowOf(*window), (GlowRead{3, 1}));
}

// A flipped content view, as web views' hosts often are, gives the same
// frames: the convention is the page's, whatever the view's.
TEST_F(ReadBack, AFlippedContentViewGivesTheSameButtonFrames) {
  auto window = makeWindow();
  Buttons plain = buttonsOf(window->handle());
  window->setContentView(makeView<FlippedView>());
  Buttons flipped = buttonsOf(window->handle());
  ASSERT_TRUE(flipped.read);
  EXPECT_EQ(flipped.row, plain.row);
  EXPECT_EQ(flipped.buttons, plain.buttons);
}

TEST_F(ReadBack, WhatCannotBeReadSaysWhyAndWritesNothing) {
  auto window = makeWindow();
  platform::testing::removeStandardButton(*window, NSWindowZoomButton);
  Buttons missing = buttonsOf(window->handle());
  EXPECT_FALSE(missing.read);
  EXPECT_EQ(missing.row, (Rect{}));
  EXPECT_EQ(callFromHostThread([&] {
              fg().getWindowTrafficLights(window->handle(), nullptr, nullptr);
              return std::string(fg().frameglassLastError());
            }),
            "the window has no close, minimise and zoom buttons in a title bar");
  auto bare = makeWindow();
  bare->setContentView(nullptr);
  EXPECT_EQ(callFromHostThread([&] {
              bool read = fg().getNativeWindowDragRegion(bare->handle(), nullptr, nullptr, nullptr,
                                                         0, nullptr);
              return std::string(read ? "read" : fg().frameglassLastError());
            }),
            "the window has no content view");
  EXPECT_EQ(fg().getWindowBackdrop(bare->handle(), nullptr, nullptr, nullptr), -1);
}
