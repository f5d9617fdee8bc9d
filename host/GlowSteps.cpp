#include "GlowSteps.h"

#include "FrameglassApi.h"
#include "StepReport.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowOrdering.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/MetalTesting.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

namespace {
struct Colour {
  double red, green, blue, alpha;
};

struct Glow {
  Colour colours[4];
  double padding, scale, radius, intensity, activity, speed;
  bool animated;
  double fadeIn, fadeOut;
};

bool setGlow(const FrameglassApi &api, void *window, bool enabled, const Glow &g) {
  const Colour *c = g.colours;
  return api.setWindowGlow(window, enabled, c[0].red, c[0].green, c[0].blue, c[0].alpha, c[1].red,
                           c[1].green, c[1].blue, c[1].alpha, c[2].red, c[2].green, c[2].blue,
                           c[2].alpha, c[3].red, c[3].green, c[3].blue, c[3].alpha, g.padding,
                           g.scale, g.radius, g.intensity, g.activity, g.speed, g.animated,
                           g.fadeIn, g.fadeOut);
}

// The glow's overlay: the window's child that sits directly behind it.
std::shared_ptr<NSWindow> findOverlay(const NSWindow &window) {
  auto onScreen = platform::orderedWindows();
  auto self =
      std::find_if(onScreen.begin(), onScreen.end(), [&](auto &w) { return w.get() == &window; });
  if (self == onScreen.end() || self + 1 == onScreen.end())
    return nullptr;
  auto &children = window.childWindows();
  auto behind = *(self + 1);
  return std::find(children.begin(), children.end(), behind) != children.end() ? behind : nullptr;
}

// Frames the glow's Metal layer has shown so far.
int framesShown(const NSWindow &overlay) {
  auto view = overlay.contentView();
  if (!view || !view->layer())
    return 0;
  for (auto &sublayer : view->layer()->sublayers())
    if (auto metal = objc_cast<CAMetalLayer>(sublayer))
      return platform::testing::lastPresentedPixels(*metal).presentCount;
  return 0;
}

std::string describeGlow(const NSWindow &window) {
  auto overlay = findOverlay(window);
  if (!overlay)
    return "no glow window";
  NSRect f = overlay->frame();
  return format("glow window (%g, %g, %g × %g) behind it, alpha %.2f, frames shown %d", f.origin.x,
                f.origin.y, f.size.width, f.size.height, overlay->alphaValue(),
                framesShown(*overlay));
}

void note(const std::string &moment, const std::string &seen) {
  std::printf("  %-64s %s\n", moment.c_str(), seen.c_str());
  std::fflush(stdout);
}

void wait(double seconds) { std::this_thread::sleep_for(std::chrono::duration<double>(seconds)); }
} // namespace

void showGlow(const FrameglassApi &api, NSWindow &window) {
  void *handle = window.handle();
  auto glowReport = [&](const char *call, bool result) {
    report(call, result, onMain([&] { return describeGlow(window); }));
  };
  const Glow aurora{{{0.36, 0.52, 1.0, 1.0},
                     {0.72, 0.36, 1.0, 1.0},
                     {1.0, 0.42, 0.66, 1.0},
                     {0.30, 0.86, 0.96, 1.0}},
                    24,
                    1.0,
                    12,
                    1.0,
                    0.6,
                    1.0,
                    true,
                    0.3,
                    0.3};
  glowReport("setWindowGlow(window, on, padding 24)", setGlow(api, handle, true, aurora));
  wait(0.5);
  note("0.5 s later", onMain([&] { return describeGlow(window); }));

  Glow ember = aurora;
  ember.colours[0] = {1.0, 0.55, 0.2, 1.0};
  ember.colours[2] = {1.0, 0.25, 0.15, 1.0};
  ember.padding = 40;
  ember.speed = 2.0;
  glowReport("setWindowGlow(window, on, padding 40)", setGlow(api, handle, true, ember));
  wait(0.3);

  glowReport("setWindowGlow(window, off)", setGlow(api, handle, false, ember));
  // The fade-out ends on the main thread, which may be busy drawing.
  auto gone = [&] { return onMain([&] { return findOverlay(window) ? "" : "gone"; }) == "gone"; };
  for (int i = 0; i < 200 && !gone(); ++i)
    wait(0.05);
  note("after the fade-out", onMain([&] { return describeGlow(window); }));
}
