#include "frameglass.h"

#include "FiniteArguments.h"
#include "WindowExport.h"
#include "glow/QuorClamp.h"
#include "glow/QuorGlowController.h"
#include "glow/QuorGlowExtent.h"
#include "glow/QuorGlowOptions.h"
#include "glow/QuorGlowParentWatch.h"

#include <cstdint>

namespace {
// One controller per window, for the life of the process.
NS::MutableDictionary *QuorGlowControllers() {
  static dispatch_once_t once;
  // Never released: fades may still reach it while the process exits.
  static NS::MutableDictionary *controllers;
  dispatch_once_f(&once, nullptr, [](void *) {
    controllers = objc::as<NS::MutableDictionary>(NS::MutableDictionary::dictionary()->retain());
  });
  return controllers;
}

// Runs when a fade-out has ended: retires the controller unless the glow was
// switched on again meanwhile or the entry has changed hands. Another copy's
// glow is closed here and is the window's no more; that copy's registry lets
// go of it when it next looks.
void retireFaded(NS::Object *controller, NS::Number *key) {
  if (objc::msg<bool, "visible">(controller))
    return;
  QuorGlowRetire(QuorGlowControllers(), key, controller);
  NS::Window *parent = objc::msg<NS::Window *, "parentWindow">(controller);
  if (parent && QuorGlowOfWindow(parent) == controller) {
    QuorGlowCarry(parent, nullptr);
    objc::msg<void, "close">(controller);
  }
}
// The sixteen colour components, each named as its parameter.
bool coloursAreFinite(const double (&colors)[16]) {
  static const char *const names[16] = {"red0",  "green0", "blue0", "alpha0", "red1",  "green1",
                                        "blue1", "alpha1", "red2",  "green2", "blue2", "alpha2",
                                        "red3",  "green3", "blue3", "alpha3"};
  for (int i = 0; i < 16; ++i)
    if (!areFinite({{names[i], colors[i]}}))
      return false;
  return true;
}
} // namespace

bool setWindowGlow(void *window, bool enabled, double r0, double g0, double b0, double a0,
                   double r1, double g1, double b1, double a1, double r2, double g2, double b2,
                   double a2, double r3, double g3, double b3, double a3, double padding,
                   double scale, double radius, double intensity, double activity, double speed,
                   bool animated, double fadeIn, double fadeOut) {
  const double colors[16] = {r0, g0, b0, a0, r1, g1, b1, a1, r2, g2, b2, a2, r3, g3, b3, a3};
  return windowExport(window, [&](NS::Window *w) {
    if (!areFinite({{"fadeOut", fadeOut}}) ||
        (enabled && !(coloursAreFinite(colors) && areFinite({{"padding", padding},
                                                             {"scale", scale},
                                                             {"radius", radius},
                                                             {"intensity", intensity},
                                                             {"activity", activity},
                                                             {"speed", speed},
                                                             {"fadeIn", fadeIn}}))))
      return false;
    // A glow Metal could never draw is refused rather than left blank.
    if (enabled) {
      CGSize pixels = QuorGlowDrawablePixels(w, padding);
      if (!QuorGlowFitsMetal(pixels)) {
        failBecause("the glow's drawable would be %.0f × %.0f pixels, over Metal's %.0f a side",
                    pixels.width, pixels.height, kQuorLargestTextureSide);
        return false;
      }
    }
    // Keyed by the window itself, not by its number: a window made with
    // defer has none (0 or less) until it is first shown, and the number of
    // a closed window is handed out again.
    NS::Number *key = NS::Number::numberWithInteger(reinterpret_cast<std::intptr_t>(w->object()));
    NS::MutableDictionary *registry = QuorGlowControllers();
    NS::Object *controller = registry->objectForKey(key);
    // An entry that is not the glow the window carries was left by a window
    // that lived at this address before, or retired by another copy.
    NS::Object *carried = QuorGlowOfWindow(w);
    if (controller && controller != carried) {
      QuorGlowRetire(registry, key, controller);
      controller = nullptr;
    }
    // One glow per window, whichever copy of the library made it.
    if (!controller)
      controller = carried;
    if (!enabled) {
      if (controller) {
        auto retained = objc::Owned<NS::Object>::retain(controller);
        auto ownKey = objc::Owned<NS::Number>::retain(key);
        auto completion =
            objc::makeBlock<void()>([retained, ownKey] { retireFaded(retained, ownKey); });
        objc::msg<void, "hide:completion:">(controller, QuorClamp(fadeOut, 0, 10),
                                            completion.get());
      }
      return true;
    }
    if (!controller) {
      auto created = objc::Owned<NS::Object>::adopt(objc::msg<NS::Object *, "initWithWindow:">(
          NS::alloc<NS::Object>(QuorGlowControllerClass()), w));
      registry->setObjectForKey(created, key);
      QuorGlowCarry(w, created);
      controller = created;
      QuorGlowWatchParent(w, registry, key, controller);
    }
    objc::msg<void, "setOptions:">(controller,
                                   QuorGlowOptionsMake(colors, padding, scale, radius, intensity,
                                                       activity, speed, animated, fadeIn, fadeOut));
    return true;
  });
}
