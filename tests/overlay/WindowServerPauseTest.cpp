#include "GlowTest.h"

#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "quartzcore/CACurrentMediaTime.h"
#include "testing/Defaults.h"
#include "testing/EventTesting.h"
#include "testing/MetalTesting.h"
#include "testing/PlatformTesting.h"

#include <functional>
#include <string>
#include <tuple>

using namespace platform::testing;

namespace {
using Windows = std::vector<std::shared_ptr<NSWindow>>;

struct PauseCase {
  const char *name;
  // What the user or the system does to the parent, and what brings its glow
  // back in sight.
  std::function<void(NSWindow &parent, Windows &others)> act, undo;
};

void PrintTo(const PauseCase &c, std::ostream *os) { *os << c.name; }

const PauseCase kPauseCases[] = {
    {"Covered",
     [](NSWindow &parent, Windows &others) {
       auto cover = alloc<NSWindow>()->initWithContentRect(CGRectInset(parent.frame(), -100, -100),
                                                           NSWindowStyleMaskBorderless,
                                                           NSBackingStoreBuffered, false);
       cover->orderFront(nullptr);
       others = {cover};
     },
     [](NSWindow &, Windows &others) { others.front()->orderOut(nullptr); }},
    {"Miniaturized",
     [](NSWindow &parent, Windows &) {
       parent.miniaturize(nullptr);
       advanceTime(kMiniaturizeDuration);
     },
     [](NSWindow &parent, Windows &) {
       parent.deminiaturize(nullptr);
       advanceTime(kMiniaturizeDuration);
     }},
    {"FullScreen",
     [](NSWindow &parent, Windows &) {
       parent.toggleFullScreen(nullptr);
       advanceTime(kFullScreenTransitionDuration);
     },
     [](NSWindow &parent, Windows &) {
       parent.toggleFullScreen(nullptr);
       advanceTime(kFullScreenTransitionDuration);
     }},
    // By the title bar, off the screen's left edge and back.
    {"UserDrag",
     [](NSWindow &parent, Windows &) {
       userDrag(parent, {80, parent.frame().size.height - 10}, {-400, 0});
     },
     [](NSWindow &parent, Windows &) {
       userDrag(parent, {80, parent.frame().size.height - 10}, {400, 0});
     }},
    // By the lower-right corner, smaller and back.
    {"LiveResize",
     [](NSWindow &parent, Windows &) {
       NSSize size = parent.frame().size;
       userDrag(parent, {size.width - 0.5, 0.5}, {-60, 40});
     },
     [](NSWindow &parent, Windows &) {
       NSSize size = parent.frame().size;
       userDrag(parent, {size.width - 0.5, 0.5}, {60, -40});
     }},
    {"MovedToAnotherScreen",
     [](NSWindow &parent, Windows &) {
       auto screen =
           addScreen(NSMakeRect(1728, 0, 1920, 1080), NSMakeRect(1728, 0, 1920, 1055), 1.0);
       setRefreshRate(*screen, 120);
       parent.setFrameOrigin({2000, 300});
     },
     [](NSWindow &parent, Windows &) {
       parent.setFrameOrigin({100, 100});
     }},
};

class WindowServerPause : public GlowTest,
                          public ::testing::WithParamInterface<std::tuple<PauseCase, bool>> {
protected:
  void SetUp() override {
    GlowTest::SetUp();
    // A wait that should never happen is counted, not sat through.
    setNextDrawableTimeout(0.05);
  }

  static int framesOver(double seconds) {
    std::uint64_t before = committedCommandBufferCount();
    advanceTime(seconds);
    waitForGPUIdle();
    return static_cast<int>(committedCommandBufferCount() - before);
  }
};

std::string pauseName(const ::testing::TestParamInfo<std::tuple<PauseCase, bool>> &info) {
  return std::string(std::get<0>(info.param).name) +
         (std::get<1>(info.param) ? "ToldLate" : "ToldAtOnce");
}
} // namespace

// The window server stops taking a window's drawables the moment it no
// longer composites the window, and tells the application later: the glow
// never asks the main thread to wait for one, and draws again once seen.
TEST_P(WindowServerPause, TheMainThreadNeverWaitsForADrawableAndFramesResume) {
  auto &[pause, late] = GetParam();
  auto parent = makeParent(NSMakeRect(100, 100, 300, 200));
  GlowArgs args;
  args.animated = true;
  args.padding = 8;
  ASSERT_TRUE(callFromHostThread([&] { return glowOn(*parent, args); }));
  advanceTime(kDefaultFade + 0.05);
  ASSERT_GT(framesOver(0.1), 0) << "the glow animates";
  if (late)
    setOcclusionNotificationDelay(0.3);

  Windows others;
  pause.act(*parent, others);
  framesOver(0.5);
  pause.undo(*parent, others);
  advanceTime(0.35);
  EXPECT_GE(framesOver(0.25), 14) << "a frame at every refresh once seen again";
  EXPECT_EQ(mainThreadDrawableWaits(), 0);
  EXPECT_EQ(nextDrawableTimeouts(), 0);
}

INSTANTIATE_TEST_SUITE_P(Pauses, WindowServerPause,
                         ::testing::Combine(::testing::ValuesIn(kPauseCases), ::testing::Bool()),
                         pauseName);
