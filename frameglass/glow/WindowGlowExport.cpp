#include "frameglass.h"

#include "WindowExport.h"
#include "dispatch/DispatchCallables.h"
#include "glow/QuorClamp.h"
#include "glow/QuorGlowController.h"

#include <map>
#include <memory>

namespace {
// One controller per window number, for the life of the process.
using QuorGlowRegistry = std::map<NSInteger, std::shared_ptr<QuorGlowController>>;

QuorGlowRegistry &QuorGlowControllers() {
  static dispatch_once_t once;
  // Never released: fades may still reach it while the process exits.
  static QuorGlowRegistry *controllers;
  platform::dispatchOnce(&once, [] { controllers = new QuorGlowRegistry; });
  return *controllers;
}

// Runs when a fade-out has ended: retires the controller unless the glow was
// switched on again meanwhile or the entry has changed hands.
void retire(const std::shared_ptr<QuorGlowController> &controller, QuorGlowRegistry &registry,
            NSInteger key) {
  if (controller->visible())
    return;
  auto entry = registry.find(key);
  if (entry == registry.end() || entry->second != controller)
    return;
  controller->close();
  registry.erase(entry);
}
} // namespace

bool setWindowGlow(void *window, bool enabled, double r0, double g0, double b0, double a0,
                   double r1, double g1, double b1, double a1, double r2, double g2, double b2,
                   double a2, double r3, double g3, double b3, double a3, double padding,
                   double scale, double radius, double intensity, double activity, double speed,
                   bool animated, double fadeIn, double fadeOut) {
  const double colors[16] = {r0, g0, b0, a0, r1, g1, b1, a1, r2, g2, b2, a2, r3, g3, b3, a3};
  return windowExport(window, [&](NSWindow &w) {
    NSInteger key = w.windowNumber();
    auto &registry = QuorGlowControllers();
    if (!enabled) {
      auto entry = registry.find(key);
      if (entry != registry.end()) {
        auto controller = entry->second;
        double duration = QuorClamp(fadeOut, 0, 10);
        controller->hide(duration,
                         [controller, &registry, key] { retire(controller, registry, key); });
      }
      return true;
    }
    auto entry = registry.find(key);
    auto controller = entry != registry.end() ? entry->second : nullptr;
    if (!controller) {
      controller = alloc<QuorGlowController>()->initWithWindow(w.self<NSWindow>());
      registry[key] = controller;
    }
    controller->setOptions(QuorGlowOptionsMake(colors, padding, scale, radius, intensity, activity,
                                               speed, animated, fadeIn, fadeOut));
    return true;
  });
}
