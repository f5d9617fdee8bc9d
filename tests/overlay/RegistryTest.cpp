#include "GlowTest.h"

#include "foundation/NSRunLoop.h"

using namespace platform::testing;
using Registry = GlowTest;

namespace {
// What a glow leaves in the platform: its window, its view, the redraw timer
// and the observers of the parent (its moves, size, scale, closing,
// occlusion, miniaturizing and back; and the watch that retires the glow
// when the parent goes).
constexpr std::size_t kObserversOfAGlow = 8;

struct GlowParts {
  std::weak_ptr<NSWindow> overlay;
  std::weak_ptr<NSView> view;

  bool gone() const { return overlay.expired() && view.expired(); }
};
} // namespace

TEST_F(Registry, SwitchingOffAWindowWithoutAGlowIsNotAnError) {
  auto parent = makeParent();
  EXPECT_TRUE(callFromHostThread([&] { return glowOff(*parent); }));
  EXPECT_TRUE(glowOff(*parent));
  EXPECT_TRUE(parent->childWindows().empty());
  EXPECT_EQ(notificationObserverCount(), 0u);
}

TEST_F(Registry, NothingIsLeftOnceTheGlowIsOffAndItsFadeHasEnded) {
  auto parent = makeParent();
  GlowArgs args;
  args.animated = true;
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent, args); }));
  GlowParts parts{overlayOf(*parent), glowViewOf(*parent)};
  EXPECT_EQ(notificationObserverCount(), kObserversOfAGlow);
  advanceTime(kDefaultFade);
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 1u) << "the redraw timer";

  ASSERT_TRUE(callFromHostThread([&] { return glowOff(*parent); }));
  EXPECT_FALSE(parts.gone()) << "still fading out";
  advanceTime(kDefaultFade);
  EXPECT_TRUE(parts.gone());
  EXPECT_TRUE(parent->childWindows().empty());
  EXPECT_EQ(NSRunLoop::mainRunLoop()->timerCount(), 0u);
  EXPECT_EQ(notificationObserverCount(), 0u);

  ASSERT_TRUE(glowOn(*parent, args));
  EXPECT_NE(overlayOf(*parent), nullptr) << "a fresh glow after the entry went";
  EXPECT_EQ(notificationObserverCount(), kObserversOfAGlow);
}

// Each glow makes a window of its own; once a glow is gone, so is its entry
// in the application's window list.
TEST_F(Registry, GlowWindowsThatAreGoneLeaveNoEntryInTheWindowList) {
  auto parent = makeParent();
  for (int cycle = 0; cycle < 5; ++cycle) {
    ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent); }));
    advanceTime(kDefaultFade);
    ASSERT_TRUE(callFromHostThread([&] { return glowOff(*parent); }));
    advanceTime(kDefaultFade);
  }
  EXPECT_EQ(platform::NSApp->windows().size(), 1u);
  EXPECT_EQ(windowListEntryCount(), 1u);
}

TEST_F(Registry, TwoEnablingCallsShareOneGlow) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  auto overlay = overlayOf(*parent);
  ASSERT_TRUE(glowOn(*parent));
  EXPECT_EQ(overlayOf(*parent), overlay);
  EXPECT_EQ(parent->childWindows().size(), 1u);
  EXPECT_EQ(notificationObserverCount(), kObserversOfAGlow);
}

TEST_F(Registry, SwitchingOnAgainDuringTheFadeOutKeepsTheGlow) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  advanceTime(kDefaultFade);
  auto overlay = overlayOf(*parent);
  ASSERT_TRUE(glowOff(*parent));
  advanceTime(0.1);
  ASSERT_TRUE(glowOn(*parent));
  advanceTime(kDefaultFade);
  EXPECT_EQ(overlayOf(*parent), overlay);
  EXPECT_EQ(overlay->alphaValue(), 1);
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(notificationObserverCount(), kObserversOfAGlow);
}

TEST_F(Registry, OfTwoQuickDisablesTheFirstToEndRetiresTheGlow) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  advanceTime(kDefaultFade);
  GlowParts parts{overlayOf(*parent), glowViewOf(*parent)};
  ASSERT_TRUE(glowOff(*parent, 0.5));
  advanceTime(0.1);
  ASSERT_TRUE(glowOff(*parent, 0.2));
  advanceTime(0.2);
  EXPECT_TRUE(parts.gone()) << "the second, shorter fade ended first";
  ASSERT_TRUE(glowOn(*parent));
  auto fresh = overlayOf(*parent);
  ASSERT_NE(fresh, nullptr);
  advanceTime(kDefaultFade);
  EXPECT_EQ(overlayOf(*parent), fresh) << "the first fade's completion found another glow";
  EXPECT_EQ(fresh->alphaValue(), 1);
}

TEST_F(Registry, AParentThatClosesTakesItsGlowAlongAndAReopenedOneGlowsAgain) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  GlowParts parts{overlayOf(*parent), glowViewOf(*parent)};
  {
    platform::AutoreleaseScope pool;
    parent->close();
  }
  EXPECT_TRUE(parts.gone());
  EXPECT_TRUE(parent->childWindows().empty());
  EXPECT_EQ(notificationObserverCount(), 0u) << "the entry went with the parent";
  advanceTime(kDefaultFade);

  parent->makeKeyAndOrderFront(nullptr);
  ASSERT_TRUE(glowOn(*parent));
  auto overlay = overlayOf(*parent);
  ASSERT_NE(overlay, nullptr) << "the reopened window has a glow of its own";
  advanceTime(kDefaultFade);
  EXPECT_EQ(overlay->alphaValue(), 1);
}

TEST_F(Registry, ReleasingTheParentRetiresItsGlow) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  GlowParts parts{overlayOf(*parent), glowViewOf(*parent)};
  // The host lets go of a window without closing it: the screen kept it, so
  // take it off screen first.
  parent->orderOut(nullptr);
  std::weak_ptr<NSWindow> weakParent = parent;
  {
    platform::AutoreleaseScope pool;
    parent.reset();
  }
  EXPECT_TRUE(weakParent.expired()) << "the glow holds its parent weakly";
  EXPECT_TRUE(parts.gone());
  EXPECT_EQ(notificationObserverCount(), 0u);
}

TEST_F(Registry, ANewWindowWithAClosedOnesNumberGetsAGlowOfItsOwn) {
  auto first = makeParent();
  NSInteger number = first->windowNumber();
  ASSERT_TRUE(glowOn(*first));
  // The window server hands the number out again while the first's entry is
  // still there.
  setNextWindowNumber(number);
  auto second = makeParent();
  ASSERT_EQ(second->windowNumber(), number);
  ASSERT_TRUE(glowOn(*second));
  auto overlay = overlayOf(*second);
  ASSERT_NE(overlay, nullptr);
  advanceTime(kDefaultFade);
  EXPECT_EQ(overlay->alphaValue(), 1);
  EXPECT_TRUE(first->childWindows().empty()) << "the stale entry was retired";
  EXPECT_EQ(notificationObserverCount(), kObserversOfAGlow) << "nothing watches the first";
}
