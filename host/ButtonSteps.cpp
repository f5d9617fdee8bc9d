#include "ButtonSteps.h"

#include "StepReport.h"
#include "appkit/NSControl.h"
#include "appkit/NSWindow.h"
#include "quartzcore/CALayer.h"

#include <cstdio>

namespace {

std::string describeCloseButton(const NSWindow &window) {
  auto button = window.standardWindowButton(NSWindowCloseButton);
  if (!button)
    return "no close button";
  std::string enabled = button->isEnabled() ? "enabled" : "disabled";
  auto &layer = button->layer();
  if (!layer)
    return "close button " + enabled + ", without a layer";
  CATransform3D t = layer->transform();
  return format("close button %s, opacity %g, scale %g, moved (%g, %g)", enabled.c_str(),
                layer->opacity(), t.m11, t.m41, t.m42);
}

} // namespace

void applyButtonSteps(const ButtonbridgeApi &api, const NSWindow &window) {
  auto closeButton = [&] { return describeCloseButton(window); };
  std::int32_t id = api.traffic_lights_main_window_id();
  report("traffic_lights_main_window_id()", id, onMain([&] {
           return format("window %lld", static_cast<long long>(window.windowNumber()));
         }));

  auto apply = [&](double opacity, double x, double y, double scale) {
    std::int32_t result =
        api.traffic_lights_apply_button(id, NSWindowCloseButton, opacity, x, y, scale);
    report(format("traffic_lights_apply_button(%d, 0, %g, %g, %g, %g)", id, opacity, x, y, scale),
           result, onMain(closeButton));
  };
  apply(0.5, 0, 0, 1);
  apply(0.5, 0, 0, 0.8);
  apply(0.5, 10, 0, 0.8);

  std::int32_t result = api.traffic_lights_set_button_enabled(id, NSWindowCloseButton, 0);
  report(format("traffic_lights_set_button_enabled(%d, 0, 0)", id), result, onMain(closeButton));
  report(format("traffic_lights_apply_button(%d, 3, 1, 0, 0, 1)", id),
         api.traffic_lights_apply_button(id, 3, 1, 0, 0, 1), "no such button");
}
