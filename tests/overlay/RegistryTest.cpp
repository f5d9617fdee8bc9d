#include "GlowTest.h"

#include "appkit/WindowOrdering.h"
#include "foundation/NSRunLoop.h"
#include "testing/Defaults.h"
#include "testing/MetalTesting.h"

#include <string>
#include <vector>

using namespace platform::testing;
using Registry = GlowTest;

namespace {
// What a glow leaves in the platform: its window, its view, the display
// link's timer and the observers of the parent (its moves, size, scale,
// closing, occlusion, miniaturizing and back, the start and end of a live
// resize, the four ends of full-screen transitions; and the watch that
// retires the glow when the parent goes), of its own window's occlusion and
// screen, and of the power state.
constexpr std::size_t kObserversOfAGlow = 17;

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

namespace {
// Fades interrupted by later calls, under both of the platform's models of
// what becomes of a replaced animation's completion: each ends in the state
// the last call asked for, after that call's own fade.
class InterruptedFades : public GlowTest,
                         public ::testing::WithParamInterface<ReplacedAnimationCompletion> {
protected:
  void SetUp() override {
    GlowTest::SetUp();
    setReplacedAnimationCompletion(GetParam());
  }
};
} // namespace

TEST_P(InterruptedFades, SwitchingOnAgainDuringTheFadeOutKeepsTheGlow) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  advanceTime(kDefaultFade);
  auto overlay = overlayOf(*parent);
  ASSERT_TRUE(callFromHostThread([&] { return glowOff(*parent); }));
  advanceTime(0.1);
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent); }));
  EXPECT_EQ(overlayOf(*parent), overlay);
  advanceTime(kDefaultFade);
  EXPECT_EQ(overlayOf(*parent), overlay);
  EXPECT_EQ(overlay->alphaValue(), 1);
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(notificationObserverCount(), kObserversOfAGlow);
}

TEST_P(InterruptedFades, OfTwoQuickDisablesTheSecondFadesTheGlowOutToItsEnd) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  advanceTime(kDefaultFade);
  std::weak_ptr<NSWindow> overlay = overlayOf(*parent);
  GlowParts parts{overlay, glowViewOf(*parent)};
  ASSERT_TRUE(callFromHostThread([&] { return glowOff(*parent, 0.5); }));
  advanceTime(0.1);
  ASSERT_TRUE(callFromHostThread([&] { return glowOff(*parent, 0.2); }));
  advanceTime(0.15);
  ASSERT_FALSE(parts.gone()) << "still in the second fade";
  EXPECT_GT(overlay.lock()->alphaValue(), 0);
  advanceTime(0.05);
  EXPECT_TRUE(parts.gone()) << "retired as the second fade ended";
  EXPECT_EQ(notificationObserverCount(), 0u);

  ASSERT_TRUE(glowOn(*parent));
  auto fresh = overlayOf(*parent);
  ASSERT_NE(fresh, nullptr);
  advanceTime(kDefaultFade);
  EXPECT_EQ(overlayOf(*parent), fresh) << "the first fade's end found another glow";
  EXPECT_EQ(fresh->alphaValue(), 1);
}

TEST_P(InterruptedFades, AnEarlierFadeOutsEndDoesNotCutTheLastOneShort) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  advanceTime(kDefaultFade);
  std::weak_ptr<NSWindow> overlay = overlayOf(*parent);
  ASSERT_TRUE(glowOff(*parent, 0.3));
  advanceTime(0.1);
  ASSERT_TRUE(glowOn(*parent));
  advanceTime(0.1);
  ASSERT_TRUE(glowOff(*parent, 1.0));
  advanceTime(0.5);
  ASSERT_FALSE(overlay.expired()) << "half way through the last fade";
  EXPECT_GT(overlay.lock()->alphaValue(), 0);
  advanceTime(0.5);
  EXPECT_TRUE(overlay.expired());
  EXPECT_TRUE(parent->childWindows().empty());
}

INSTANTIATE_TEST_SUITE_P(Models, InterruptedFades,
                         ::testing::Values(ReplacedAnimationCompletion::AtOwnEnd,
                                           ReplacedAnimationCompletion::WhenReplaced),
                         [](const auto &info) {
                           return info.param == ReplacedAnimationCompletion::AtOwnEnd
                                      ? "CompletionAtOwnEnd"
                                      : "CompletionWhenReplaced";
                         });

TEST_F(Registry, AParentThatClosesTakesItsGlowAlongAndAReopenedOneGlowsAgain) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  GlowParts parts{overlayOf(*parent), glowViewOf(*parent)};
  id controller = nullptr;
  {
    // What a weak load gives lives until its pool drains.
    platform::AutoreleaseScope pool;
    objc_storeWeak(&controller, objc_getAssociatedObject(parent->objcObject(),
                                                         sel_registerName("QuorGlowOfWindow")));
    ASSERT_NE(objc_loadWeak(&controller), nullptr);
    parent->close();
  }
  EXPECT_TRUE(parts.gone());
  EXPECT_EQ(objc_loadWeak(&controller), nullptr) << "the registry let its controller go";
  objc_storeWeak(&controller, nullptr);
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

// The fade-out's end belongs to the glow it faded: the closed and reopened
// parent's new glow stays.
TEST_F(Registry, AFadeOutEndingAfterTheParentWasReopenedLeavesItsNewGlowAlone) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  advanceTime(kDefaultFade);
  ASSERT_TRUE(glowOff(*parent, 1.0));
  advanceTime(0.1);
  {
    platform::AutoreleaseScope pool;
    parent->close();
  }
  parent->makeKeyAndOrderFront(nullptr);
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent); }));
  auto overlay = overlayOf(*parent);
  ASSERT_NE(overlay, nullptr);
  advanceTime(1.0);
  EXPECT_EQ(overlayOf(*parent), overlay) << "the old fade's end retired the new glow";
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->alphaValue(), 1);
  EXPECT_EQ(notificationObserverCount(), kObserversOfAGlow);
}

// The overlay of a minimised parent is off screen, so closing it alone would
// leave it attached, to come back as the parent is restored.
TEST_F(Registry, AGlowSwitchedOffWhileItsParentIsMinimisedDoesNotComeBackWithIt) {
  auto parent = makeParent();
  ASSERT_TRUE(glowOn(*parent));
  advanceTime(kDefaultFade);
  GlowParts parts{overlayOf(*parent), glowViewOf(*parent)};
  parent->miniaturize(nullptr);
  advanceTime(kMiniaturizeDuration);
  ASSERT_TRUE(callFromHostThread([&] { return glowOff(*parent); }));
  advanceTime(kDefaultFade);
  parent->deminiaturize(nullptr);
  advanceTime(kMiniaturizeDuration);
  EXPECT_TRUE(parent->childWindows().empty());
  EXPECT_TRUE(parts.gone());
  EXPECT_EQ(platform::orderedWindows(), (std::vector<std::shared_ptr<NSWindow>>{parent}));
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

namespace {
struct ReopenCase {
  const char *name;
  // The window server gives the new window the closed one's number.
  bool sameNumber;
  // The new window is made with defer and gets its number as it is shown.
  bool deferred;
};

void PrintTo(const ReopenCase &c, std::ostream *os) { *os << c.name; }

class ReopenedParent : public GlowTest, public ::testing::WithParamInterface<ReopenCase> {};
} // namespace

TEST_P(ReopenedParent, GlowsAgainOnceSwitchedOnForTheNewWindow) {
  auto c = GetParam();
  GlowArgs args;
  args.animated = true;
  auto closed = makeParent();
  NSInteger number = closed->windowNumber();
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*closed, args); }));
  advanceTime(kDefaultFade);
  GlowParts parts{overlayOf(*closed), glowViewOf(*closed)};
  {
    platform::AutoreleaseScope pool;
    closed->close();
  }
  if (c.sameNumber)
    reuseWindowNumber(*closed);

  NSRect frame = closed->frame();
  auto reopened = makeWindow(frame, kStandardStyle, c.deferred);
  reopened->setFrame(frame, true);
  reopened->makeKeyAndOrderFront(nullptr);
  EXPECT_EQ(reopened->windowNumber() == number, c.sameNumber);
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*reopened, args); }));
  auto overlay = overlayOf(*reopened);
  ASSERT_NE(overlay, nullptr);
  advanceTime(kDefaultFade);
  EXPECT_TRUE(overlay->isVisible());
  EXPECT_EQ(overlay->alphaValue(), 1);
  EXPECT_GT(lastPresentedPixels(*metalLayerOf(*reopened)).presentCount, 0) << "frames drawn";
  EXPECT_TRUE(parts.gone()) << "the closed window's glow went with it";
  EXPECT_EQ(notificationObserverCount(), kObserversOfAGlow);
}

INSTANTIATE_TEST_SUITE_P(Windows, ReopenedParent,
                         ::testing::Values(ReopenCase{"SameNumber", true, false},
                                           ReopenCase{"NewNumber", false, false},
                                           ReopenCase{"SameNumberWhenShown", true, true},
                                           ReopenCase{"NewNumberWhenShown", false, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A window made with defer has no number until it is shown: its glow is its
// own all the same, and goes when switched off.
TEST_F(Registry, GlowsOfWindowsNotShownYetAreEachTheirOwnAndGoWhenSwitchedOff) {
  NSRect frames[] = {NSMakeRect(100, 100, 160, 120), NSMakeRect(400, 300, 160, 120)};
  std::vector<std::shared_ptr<NSWindow>> windows;
  for (NSRect frame : frames) {
    auto window = makeWindow(frame, kStandardStyle, true);
    window->setFrame(frame, true);
    ASSERT_LE(window->windowNumber(), 0);
    ASSERT_TRUE(callFromHostThread([&] { return glowOn(*window); }));
    windows.push_back(window);
  }
  std::vector<GlowParts> parts;
  for (auto &window : windows) {
    ASSERT_NE(overlayOf(*window), nullptr) << "each window keeps its glow";
    parts.push_back({overlayOf(*window), glowViewOf(*window)});
    window->makeKeyAndOrderFront(nullptr);
  }
  advanceTime(kDefaultFade);
  for (auto &window : windows) {
    EXPECT_TRUE(overlayOf(*window)->isVisible());
    EXPECT_GT(lastPresentedPixels(*metalLayerOf(*window)).presentCount, 0);
  }

  for (auto &window : windows)
    ASSERT_TRUE(callFromHostThread([&] { return glowOff(*window); }));
  advanceTime(kDefaultFade);
  for (auto &gone : parts)
    EXPECT_TRUE(gone.gone());
  EXPECT_EQ(notificationObserverCount(), 0u);
}
