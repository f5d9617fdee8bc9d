#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ScreenSampling.h"
#include "appkit/NSColor.h"
#include "appkit/NSControl.h"
#include "appkit/NSScreen.h"
#include "testing/Defaults.h"
#include "windowserver/WindowServer.h"

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

using namespace platform::testing;

namespace {

// Finite numbers whose squares, sums or products a platform computation may
// take past the largest double, the smallest number above 0, a negative
// one, and the numbers that are none, which every export refuses.
constexpr double kHugeValues[] = {1e154,
                                  1e200,
                                  1e307,
                                  -1e307,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(),
                                  -3,
                                  std::numeric_limits<double>::quiet_NaN(),
                                  std::numeric_limits<double>::infinity(),
                                  -std::numeric_limits<double>::infinity()};
const char *const kHugeValueNames[] = {"1e154",    "1e200",        "1e307",  "Minus1e307",
                                       "Max",      "Subnormal",    "Minus3", "NaN",
                                       "Infinity", "MinusInfinity"};

// One numeric parameter of one export: the call with v in that parameter and
// plain values in the others, and what the export documents for v.
struct NumericParameter {
  const char *name;
  std::function<std::int32_t(NSWindow &, double v)> call;
  std::function<std::int32_t(double v)> documented;
  // What the call needs first, done before the window's look is taken.
  std::function<bool(void *window)> prepare = nullptr;
  // libbuttonbridge refuses with a code other than 0, libframeglass with 0.
  bool fromButtonbridge = false;
};

std::int32_t succeeds(double v) { return std::isfinite(v); }
std::int32_t buttonDone(double v) { return std::isfinite(v) ? 0 : 3; }
// A row whose frames would reach beyond 1e153 points is refused.
std::int32_t buttonsWithinLayout(double v) { return std::abs(v) <= 1e153 / 2; }

std::int32_t numberOf(NSWindow &w) { return static_cast<std::int32_t>(w.windowNumber()); }

// The glow's parameters after the window and the flag, each limited.
std::function<std::int32_t(NSWindow &, double)> glowWith(int index) {
  return [index](NSWindow &w, double v) {
    double a[24] = {0.2, 0.4, 1, 1, 0.6, 0.3, 1,  1, 1,   0.4, 0.7, 1,
                    0.3, 0.9, 1, 1, 24,  1,   12, 1, 0.5, 1,   0,   0};
    a[index] = v;
    return std::int32_t{frameglass().setWindowGlow(
        w.handle(), true, a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11],
        a[12], a[13], a[14], a[15], a[16], a[17], a[18], a[19], a[20], a[21], false, a[22], a[23])};
  };
}

std::vector<NumericParameter> numericParameters() {
  std::vector<NumericParameter> parameters = {
      {"CornerRadius",
       [](NSWindow &w, double v) {
         return std::int32_t{frameglass().setWindowCornerRadius(w.handle(), v)};
       },
       succeeds},
      {"ContentMinWidth",
       [](NSWindow &w, double v) {
         return std::int32_t{frameglass().setWindowContentMinSize(w.handle(), v, 100)};
       },
       succeeds},
      {"ContentMinHeight",
       [](NSWindow &w, double v) {
         return std::int32_t{frameglass().setWindowContentMinSize(w.handle(), 100, v)};
       },
       succeeds},
      {"ButtonsX",
       [](NSWindow &w, double v) {
         return std::int32_t{frameglass().setWindowTrafficLightsPosition(w.handle(), v, 20)};
       },
       buttonsWithinLayout},
      {"ButtonsY",
       [](NSWindow &w, double v) {
         return std::int32_t{frameglass().setWindowTrafficLightsPosition(w.handle(), 20, v)};
       },
       buttonsWithinLayout},
      // An inset past the content's width leaves the strip no area.
      {"StripInset",
       [](NSWindow &w, double v) {
         return std::int32_t{frameglass().setNativeWindowDragRegion(w.handle(), v, 28)};
       },
       [](double v) { return std::int32_t{std::isfinite(v) && v < 200}; }},
      {"StripHeight",
       [](NSWindow &w, double v) {
         return std::int32_t{frameglass().setNativeWindowDragRegion(w.handle(), 80, v)};
       },
       [](double v) { return std::int32_t{std::isfinite(v) && v > 0}; }},
  };
  const char *const tint[] = {"TintRed", "TintGreen", "TintBlue", "TintAlpha"};
  for (int i = 0; i < 4; ++i)
    parameters.push_back({tint[i],
                          [i](NSWindow &w, double v) {
                            double c[4] = {0.2, 0.4, 0.6, 0.5};
                            c[i] = v;
                            return std::int32_t{frameglass().setWindowBackgroundColor(
                                w.handle(), c[0], c[1], c[2], c[3])};
                          },
                          succeeds, [](void *w) { return frameglass().enableWindowVibrancy(w); }});
  // A hole in a drag strip, in page coordinates.
  const char *const hole[] = {"HoleX", "HoleY", "HoleWidth", "HoleHeight"};
  for (int i = 0; i < 4; ++i)
    parameters.push_back(
        {hole[i],
         [i](NSWindow &w, double v) {
           double rect[4] = {10, 4, 60, 20};
           rect[i] = v;
           return std::int32_t{frameglass().setNativeWindowDragExclusions(w.handle(), rect, 1)};
         },
         succeeds, [](void *w) { return frameglass().setNativeWindowDragRegion(w, 0, 28); }});
  // A region of the backdrop, a sidebar as tall as the window by default.
  const char *const region[] = {"RegionX", "RegionY", "RegionWidth", "RegionHeight"};
  for (int i = 0; i < 4; ++i)
    parameters.push_back({region[i],
                          [i](NSWindow &w, double v) {
                            double rect[4] = {0, 0, 120, 0};
                            rect[i] = v;
                            return std::int32_t{
                                frameglass().setWindowBackdropRegions(w.handle(), rect, 1)};
                          },
                          succeeds, [](void *w) { return frameglass().enableWindowVibrancy(w); }});
  // Glass of the system's own, which the stand-in's default system has.
  const char *const glass[] = {"GlassCornerRadius", "GlassRed", "GlassGreen", "GlassBlue",
                               "GlassAlpha"};
  for (int i = 0; i < 5; ++i)
    parameters.push_back({glass[i],
                          [i](NSWindow &w, double v) {
                            double a[5] = {12, 0.2, 0.4, 0.6, 0.5};
                            a[i] = v;
                            return frameglass().setWindowGlassEffect(w.handle(), 0, a[0], a[1],
                                                                     a[2], a[3], a[4]);
                          },
                          [](double v) { return std::isfinite(v) ? 2 : 0; }});
  static const std::vector<std::string> glowNames = [] {
    std::vector<std::string> names;
    for (int colour = 0; colour < 4; ++colour)
      for (const char *component : {"Red", "Green", "Blue", "Alpha"})
        names.push_back("Glow" + std::string(component) + std::to_string(colour));
    for (const char *name : {"GlowPadding", "GlowScale", "GlowRadius", "GlowIntensity",
                             "GlowActivity", "GlowSpeed", "GlowFadeIn", "GlowFadeOut"})
      names.push_back(name);
    return names;
  }();
  for (int i = 0; i < 24; ++i)
    parameters.push_back({glowNames[i].c_str(), glowWith(i), succeeds});
  const char *const button[] = {"ButtonOpacity", "ButtonTranslateX", "ButtonTranslateY",
                                "ButtonScale"};
  for (int i = 0; i < 4; ++i)
    parameters.push_back({button[i],
                          [i](NSWindow &w, double v) {
                            double a[4] = {0.5, 3, 4, 0.8};
                            a[i] = v;
                            return buttonbridge().traffic_lights_apply_button(
                                numberOf(w), NSWindowZoomButton, a[0], a[1], a[2], a[3]);
                          },
                          buttonDone, nullptr, true});
  return parameters;
}

const std::vector<NumericParameter> &allParameters() {
  static const std::vector<NumericParameter> parameters = numericParameters();
  return parameters;
}

// Everything of the window a refused call must leave as it was.
struct WindowLook {
  std::vector<NSRect> frames;
  NSSize contentMinSize;
  bool operator==(const WindowLook &) const = default;
};

WindowLook lookOf(const NSWindow &window) {
  WindowLook look{{}, window.contentMinSize()};
  auto close = window.standardWindowButton(NSWindowCloseButton);
  look.frames.push_back(close->superview()->superview()->frame());
  for (auto button : {NSWindowCloseButton, NSWindowMiniaturizeButton, NSWindowZoomButton})
    look.frames.push_back(window.standardWindowButton(button)->frame());
  for (auto &subview : window.contentView()->subviews())
    look.frames.push_back(subview->frame());
  return look;
}

class HugeArgument : public PlatformTest,
                     public ::testing::WithParamInterface<std::tuple<std::size_t, std::size_t>> {
protected:
  const NumericParameter &parameter() const { return allParameters()[std::get<0>(GetParam())]; }
  double value() const { return kHugeValues[std::get<1>(GetParam())]; }
};

} // namespace

// The result the export documents, nothing changed and the reason given
// when it refuses, no reason when it does not, and a window that still
// resizes, zooms, goes full screen and back and is drawn.
TEST_P(HugeArgument, GivesTheDocumentedResultAndTheWindowLivesOn) {
  // A small screen: the glow is drawn on the CPU at every step, full
  // screen included.
  setScreens({{CGRectMake(0, 0, 480, 320), 1}});
  auto window = makeWindow(NSMakeRect(40, 60, 200, 150));
  window->makeKeyAndOrderFront(nullptr);
  if (parameter().prepare) {
    ASSERT_TRUE(parameter().prepare(window->handle()));
  }
  WindowLook before = lookOf(*window);
  bool fromButtonbridge = parameter().fromButtonbridge;
  auto [result, reason] = callFromHostThread([&] {
    std::int32_t answer = parameter().call(*window, value());
    return std::pair{answer, std::string(fromButtonbridge ? buttonbridge().buttonbridgeLastError()
                                                          : frameglass().frameglassLastError())};
  });
  EXPECT_EQ(result, parameter().documented(value()));
  bool refused = fromButtonbridge ? result != 0 : result == 0;
  EXPECT_EQ(reason.empty(), !refused) << reason;
  if (refused) {
    EXPECT_TRUE(lookOf(*window) == before) << "a refusal changed the window";
  }
  runUntilIdle();

  window->setFrame(NSMakeRect(50, 50, 240, 170), true);
  runUntilIdle();
  window->performZoom(nullptr);
  advanceTime(0.5);
  window->toggleFullScreen(nullptr);
  advanceTime(kFullScreenTransitionDuration);
  window->toggleFullScreen(nullptr);
  advanceTime(kFullScreenTransitionDuration);
  // Back from the zoom, so that the window server draws it small.
  window->performZoom(nullptr);
  advanceTime(0.5);
  platform::compositeScreen(*NSScreen::mainScreen(), window->frame(), 1);
  EXPECT_NE(window->standardWindowButton(NSWindowCloseButton)->superview(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(
    EveryNumericParameter, HugeArgument,
    ::testing::Combine(::testing::Range<std::size_t>(0, allParameters().size()),
                       ::testing::Range<std::size_t>(0, std::size(kHugeValues))),
    [](const auto &info) {
      return std::string(allParameters()[std::get<0>(info.param)].name) +
             kHugeValueNames[std::get<1>(info.param)];
    });
