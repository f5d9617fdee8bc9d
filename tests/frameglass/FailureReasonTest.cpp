#include "LoadedLibraries.h"
#include "PlatformTest.h"

#include "appkit/NSView.h"
#include "foundation/NSString.h"
#include "quartzcore/CALayer.h"
#include "webkit/WKWebView.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <future>
#include <limits>
#include <regex>
#include <string>

namespace {
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// A failing call and what its reason must say; the call answers whether it
// gave its failure value.
struct ReasonCase {
  const char *name;
  std::function<bool(NSWindow &)> failed;
  const char *reason;
};

const FrameglassApi &fg() { return frameglass(); }

std::int32_t numberOf(const NSWindow &w) { return static_cast<std::int32_t>(w.windowNumber()); }

const ReasonCase kCases[] = {
    {"NoContentView",
     [](NSWindow &w) {
       return w.contentView() == nullptr && !fg().setWindowCornerRadius(w.handle(), 4);
     },
     "the window has no content view"},
    {"InfiniteMinimumWidth",
     [](NSWindow &w) { return !fg().setWindowContentMinSize(w.handle(), kInf, 10); },
     "width is not finite"},
    {"TintWithoutBackdrop",
     [](NSWindow &w) { return !fg().setWindowBackgroundColor(w.handle(), 1, 0, 0, 1); },
     "the window has no backdrop of enableWindowVibrancy to tint"},
    {"MaterialNotSemantic",
     [](NSWindow &w) {
       return fg().enableWindowVibrancy(w.handle()) &&
              !fg().setWindowVibrancyMaterial(w.handle(), 2, 0);
     },
     "material 2 is no semantic NSVisualEffectMaterial"},
    {"StateUnknown",
     [](NSWindow &w) {
       return fg().enableWindowVibrancy(w.handle()) &&
              !fg().setWindowVibrancyMaterial(w.handle(), 7, 3);
     },
     "state 3 is none of 0 \\(follows the window\\), 1 \\(active\\) and 2 \\(inactive\\)"},
    {"NothingToRemove", [](NSWindow &w) { return !fg().disableWindowVibrancy(w.handle()); },
     "the window has neither a backdrop of enableWindowVibrancy nor glass"},
    {"GlassStyle",
     [](NSWindow &w) { return fg().setWindowGlassEffect(w.handle(), 5, 0, 0, 0, 0, 0) == 0; },
     "style 5 is neither 0 \\(regular\\) nor 1 \\(clear\\)"},
    {"GlassInfiniteRadius",
     [](NSWindow &w) { return fg().setWindowGlassEffect(w.handle(), 0, kInf, 0, 0, 0, 0) == 0; },
     "cornerRadius is not finite"},
    {"GlassTintNaN",
     [](NSWindow &w) { return fg().setWindowGlassEffect(w.handle(), 0, 4, 0, kNaN, 0, 1) == 0; },
     "green is not finite"},
    {"Appearance", [](NSWindow &w) { return !fg().setWindowAppearance(w.handle(), 9); },
     "appearance 9 is none of 0 .*, 1 \\(light\\) and 2 \\(dark\\)"},
    {"NoWebView", [](NSWindow &w) { return !fg().setWebViewInspectable(w.handle(), true); },
     "no web view in the window's content view"},
    {"ButtonsFarAway",
     [](NSWindow &w) { return !fg().setWindowTrafficLightsPosition(w.handle(), 1e200, 10); },
     "x 1e\\+200 is not a finite length within 1e153 points"},
    {"StripWithoutHeight",
     [](NSWindow &w) { return !fg().setNativeWindowDragRegion(w.handle(), 0, 0); },
     "height 0 gives the strip no area"},
    {"StripWithoutWidth",
     [](NSWindow &w) { return !fg().setNativeWindowDragRegion(w.handle(), 5000, 28); },
     "leftInset 5000 leaves the strip no width in a content view 800 points wide"},
    {"HolesWithoutStrip",
     [](NSWindow &w) {
       const double hole[] = {0, 0, 10, 10};
       return !fg().setNativeWindowDragExclusions(w.handle(), hole, 1);
     },
     "no drag strip in this window \\(setNativeWindowDragRegion makes it\\)"},
    {"TooManyHoles",
     [](NSWindow &w) {
       const double hole[] = {0, 0, 10, 10};
       return !fg().setNativeWindowDragExclusions(w.handle(), hole, 65);
     },
     "count 65 is not within 0 to 64"},
    {"HoleNotFinite",
     [](NSWindow &w) {
       const double holes[] = {0, 0, 10, 10, 0, 0, kNaN, 10};
       return fg().setNativeWindowDragRegion(w.handle(), 0, 28) &&
              !fg().setNativeWindowDragExclusions(w.handle(), holes, 2);
     },
     "rects\\[6\\] \\(rectangle 1's width\\) is not finite"},
    {"RegionsWithoutBackdrop",
     [](NSWindow &w) {
       const double sidebar[] = {0, 0, 120, 0};
       return !fg().setWindowBackdropRegions(w.handle(), sidebar, 1);
     },
     "the window has neither a backdrop of enableWindowVibrancy nor glass"},
    {"HolesNull",
     [](NSWindow &w) { return !fg().setNativeWindowDragExclusions(w.handle(), nullptr, 2); },
     "rects is null with a count of 2"},
};

std::string caseName(const ::testing::TestParamInfo<ReasonCase> &info) { return info.param.name; }

// What the call answered and, read on the same thread, its reason.
struct Outcome {
  bool failed = false;
  std::string reason;
};

class FailureReason : public PlatformTest, public ::testing::WithParamInterface<ReasonCase> {};
class FailureReasonBehaviour : public PlatformTest {};
} // namespace

TEST_P(FailureReason, NamesTheArgumentAndWhatWasWrongOnEitherThread) {
  for (bool fromHost : {true, false}) {
    auto window = makeWindow();
    if (std::string(GetParam().name) == "NoContentView")
      window->setContentView(nullptr);
    auto call = [&] {
      bool failed = GetParam().failed(*window);
      return Outcome{failed, frameglass().frameglassLastError()};
    };
    Outcome outcome = fromHost ? callFromHostThread(call) : call();
    EXPECT_TRUE(outcome.failed);
    EXPECT_TRUE(std::regex_match(outcome.reason, std::regex(GetParam().reason)))
        << (fromHost ? "from a host thread: " : "on the main thread: ") << outcome.reason;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FailureReason, ::testing::ValuesIn(kCases), caseName);

TEST_F(FailureReasonBehaviour, ASuccessEmptiesItAndEachThreadKeepsItsOwn) {
  auto window = makeWindow();
  // The main thread's own last call succeeds; what an earlier one said is
  // gone with it.
  ASSERT_FALSE(fg().setWindowAppearance(window->handle(), 9));
  ASSERT_STRNE(fg().frameglassLastError(), "");
  ASSERT_TRUE(fg().setWindowAppearance(window->handle(), 1));
  auto failOnce = [&] {
    fg().setWindowAppearance(window->handle(), 9);
    return std::string(fg().frameglassLastError());
  };
  std::string hostReason = callFromHostThread(failOnce);
  EXPECT_FALSE(hostReason.empty());
  // The host thread's failure is not the main thread's.
  EXPECT_STREQ(fg().frameglassLastError(), "");
  std::string afterSuccess = callFromHostThread([&] {
    fg().setWindowAppearance(window->handle(), 9);
    fg().setWindowAppearance(window->handle(), 1);
    return std::string(fg().frameglassLastError());
  });
  EXPECT_EQ(afterSuccess, "");
  // Each library keeps its own.
  std::string both = callFromHostThread([&] {
    fg().setWindowAppearance(window->handle(), 9);
    buttonbridge().traffic_lights_apply_button(numberOf(*window), 0, 1, 0, 0, 1);
    return std::string(fg().frameglassLastError()) + "|" + buttonbridge().buttonbridgeLastError();
  });
  EXPECT_EQ(both, hostReason + "|");
}

TEST_F(FailureReasonBehaviour, HandlesThatCannotBeObjectsAreRefusedWithoutAHop) {
  // The main thread is busy in this test and runs no queue: a hop would hang.
  auto answer = std::async(std::launch::async, [] {
    std::string reasons;
    for (void *handle : {static_cast<void *>(nullptr), reinterpret_cast<void *>(4211),
                         reinterpret_cast<void *>(0xffff)}) {
      reasons += fg().setWindowCornerRadius(handle, 4) ? "true" : "false";
      reasons += std::string(": ") + fg().frameglassLastError() + "\n";
    }
    return reasons;
  });
  ASSERT_EQ(answer.wait_for(std::chrono::seconds(60)), std::future_status::ready);
  // The Mach-O slices were built for a Mac, where the zero page is 4 GiB.
  const std::string lowest = std::getenv("MACHO_DYLIBS") ? "4 GiB" : "64 KiB";
  EXPECT_EQ(answer.get(), "false: window is null\n"
                          "false: window 0x1073 cannot be an object: it is below " +
                              lowest +
                              ", where no object lives (a window number is no handle)\n"
                              "false: window 0xffff cannot be an object: it is below " +
                              lowest + ", where no object lives (a window number is no handle)\n");
}

TEST_F(FailureReasonBehaviour, AnObjectThatIsNoWindowIsNamedWithItsClass) {
  auto loose = alloc<NSView>()->initWithFrame(NSMakeRect(0, 0, 10, 10));
  auto reasonFor = [&](void *handle) {
    return callFromHostThread([&] {
      fg().ensureWindowShadow(handle);
      return std::string(fg().frameglassLastError());
    });
  };
  EXPECT_TRUE(std::regex_match(reasonFor(loose->handle()),
                               std::regex("window 0x[0-9a-f]+ is a view in no window")));
  auto string = NSString::stringWithUTF8String("not a window");
  EXPECT_TRUE(std::regex_match(reasonFor(string->handle()),
                               std::regex("window 0x[0-9a-f]+ is not an NSWindow but a \\w+")));
}

// Some runtimes hand out their web view as a window's handle.
TEST_F(FailureReasonBehaviour, AViewStandsForItsWindow) {
  auto window = makeWindow();
  auto page = alloc<WKWebView>()->initWithFrame(window->contentView()->bounds());
  window->contentView()->addSubview(page);
  EXPECT_TRUE(callFromHostThread([&] { return fg().setWindowCornerRadius(page->handle(), 9); }));
  EXPECT_EQ(window->contentView()->layer()->cornerRadius(), 9);
  EXPECT_TRUE(fg().setWindowShadow(window->contentView()->handle(), false));
  EXPECT_FALSE(window->hasShadow());
  EXPECT_EQ(callFromHostThread(
                [&] { return fg().setWindowGlassEffect(page->handle(), 0, 4, 0, 0, 0, 0); }),
            2);
}

TEST_F(FailureReasonBehaviour, ButtonbridgeSaysWhichWindowOrButtonOrNumber) {
  auto window = makeWindow();
  std::int32_t number = numberOf(*window);
  auto reasons = callFromHostThread([&] {
    auto &bb = buttonbridge();
    std::string text;
    auto add = [&](std::int32_t code) {
      text += std::to_string(code) + ": " + bb.buttonbridgeLastError() + "\n";
    };
    add(bb.traffic_lights_apply_button(7, 0, 1, 0, 0, 1));
    add(bb.traffic_lights_set_button_enabled(number, 5, 1));
    add(bb.traffic_lights_apply_button(number, 0, 1, 0, kNaN, 1));
    add(bb.traffic_lights_set_button_hidden(number, 0, 0));
    return text;
  });
  EXPECT_EQ(reasons, "1: window_id 7: no window on screen has that number\n"
                     "2: button 5: window " +
                         std::to_string(number) +
                         " has no such button (0 close, 1 minimise, 2 zoom)\n"
                         "3: translate_y is not finite\n"
                         "0: \n");
}
