#include "CallDescriptions.h"

#include "AppearanceReport.h"
#include "ButtonReport.h"
#include "GlowReport.h"
#include "WindowReport.h"

#include <map>

namespace {

using Description = std::string (*)(const NSWindow &, std::span<const ArgumentValue>);

template <std::string (*describe)(const NSWindow &)>
std::string ofWindow(const NSWindow &window, std::span<const ArgumentValue>) {
  return describe(window);
}

// The button is the call's second argument.
std::string ofButton(const NSWindow &window, std::span<const ArgumentValue> arguments) {
  return describeButton(window, arguments[1].integer);
}

const std::map<std::string, Description> &descriptions() {
  static const std::map<std::string, Description> table{
      {"enableWindowVibrancy", ofWindow<describeBackdrop>},
      {"setWindowBackgroundColor", ofWindow<describeTint>},
      {"ensureWindowShadow", ofWindow<describeShadow>},
      {"setWindowShadow", ofWindow<describeShadow>},
      {"setWindowTrafficLightsPosition", ofWindow<describeTrafficLights>},
      {"setWindowCornerRadius", ofWindow<describeCorners>},
      {"setWindowContentMinSize", ofWindow<describeMinimumSize>},
      {"setWebViewInspectable", ofWindow<describeInspector>},
      {"performWindowZoom", ofWindow<describeFrame>},
      {"setNativeWindowDragRegion", ofWindow<describeDragRegion>},
      {"setNativeWindowDragExclusions", ofWindow<describeDragRegion>},
      {"setWindowBackdropRegions", ofWindow<describeBackdropRegions>},
      {"setWindowGlow", ofWindow<describeGlow>},
      {"setWindowVibrancyMaterial", ofWindow<describeBackdrop>},
      {"disableWindowVibrancy", ofWindow<describeBackdrop>},
      {"setWindowAppearance", ofWindow<describeAppearance>},
      {"setWindowGlassEffect", ofWindow<describeGlass>},
      {"disableWindowGlassEffect", ofWindow<describeGlass>},
      {"getWindowTrafficLights", ofWindow<describeTrafficLights>},
      {"getWindowBackdrop", ofWindow<describeBackdrop>},
      {"getNativeWindowDragRegion", ofWindow<describeDragRegion>},
      {"getWindowGlow", ofWindow<describeGlow>},
      {"traffic_lights_main_window_id", ofWindow<describeMainWindow>},
      {"traffic_lights_apply_button", ofButton},
      {"traffic_lights_set_button_enabled", ofButton},
      {"traffic_lights_set_button_hidden", ofButton},
  };
  return table;
}

} // namespace

std::string describeCall(const SceneExport &target, const NSWindow &window,
                         std::span<const ArgumentValue> arguments) {
  return descriptions().at(target.name)(window, arguments);
}
