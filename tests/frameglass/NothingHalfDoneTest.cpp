#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "Raises.h"

#include "appkit/NSColor.h"
#include "appkit/NSControl.h"
#include "appkit/NSView.h"
#include "quartzcore/CALayer.h"
#include "quartzcore/CATransaction.h"

#include <cstdint>
#include <functional>
#include <regex>
#include <string>

namespace {
// What a backdrop export changes of the window.
struct SeeThrough {
  bool opaque;
  bool titlebarTransparent;
  std::size_t subviews;
  bool operator==(const SeeThrough &) const = default;
};

SeeThrough lookOf(const NSWindow &window) {
  return {window.isOpaque(), window.titlebarAppearsTransparent(),
          window.contentView()->subviews().size()};
}

struct BackdropCall {
  const char *name;
  std::function<bool(void *window)> failed;
};

const BackdropCall kBackdropCalls[] = {
    {"Vibrancy", [](void *w) { return !frameglass().enableWindowVibrancy(w); }},
    {"Glass", [](void *w) { return frameglass().setWindowGlassEffect(w, 0, 8, 0, 0, 0, 0) == 0; }},
};

class NothingHalfDone : public PlatformTest, public ::testing::WithParamInterface<BackdropCall> {};
class CallbackGuard : public PlatformTest {};
} // namespace

// The platform raises as the backdrop is placed: the window keeps its look,
// not made see-through around nothing.
TEST_P(NothingHalfDone, ABackdropThePlatformRaisesForLeavesTheWindowAsItWas) {
  auto window = makeWindow();
  id content = window->contentView()->objcObject();
  raiseOn<id>(content, (std::string("HalfDoneContent") + GetParam().name).c_str(), "addSubview:");
  SeeThrough before = lookOf(*window);
  ::testing::internal::CaptureStderr();
  auto [failed, reason] = callFromHostThread([&] {
    bool result = GetParam().failed(window->handle());
    return std::pair{result, std::string(frameglass().frameglassLastError())};
  });
  ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(failed);
  EXPECT_EQ(reason, "NSInvalidArgumentException: raised for the test");
  EXPECT_TRUE(lookOf(*window) == before);
}

INSTANTIATE_TEST_SUITE_P(Backdrops, NothingHalfDone, ::testing::ValuesIn(kBackdropCalls),
                         [](const auto &info) { return std::string(info.param.name); });

// A look kept for the system's next layout meets a layer that raises: the
// notification's work is reported, the transaction it opened is committed,
// and the main thread goes on.
TEST_F(CallbackGuard, AnExceptionInAnObserverIsReportedAndItsTransactionCommitted) {
  auto window = makeWindow();
  auto number = static_cast<std::int32_t>(window->windowNumber());
  ASSERT_EQ(callFromHostThread([&] {
              return buttonbridge().traffic_lights_apply_button(number, 0, 0.5, 2, 3, 1);
            }),
            0);
  auto close = window->standardWindowButton(NSWindowCloseButton);
  raiseOn<CATransform3D>(close->layer()->objcObject(), "CallbackGuardRefusingLayer",
                         "setTransform:");
  ::testing::internal::CaptureStderr();
  window->setFrame(NSMakeRect(100, 100, 900, 500), true);
  platform::testing::runUntilIdle();
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_TRUE(std::regex_search(said, std::regex("libbuttonbridge[^:/]*: work the platform called "
                                                 "back stopped at an exception "
                                                 "\\(NSInvalidArgumentException: raised for the "
                                                 "test\\)")))
      << said;
  EXPECT_EQ(CATransaction::depth(), 0);
  EXPECT_EQ(callFromHostThread(
                [&] { return buttonbridge().traffic_lights_set_button_hidden(number, 1, 1); }),
            0);
}
