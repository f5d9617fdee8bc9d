#include "AppearanceSteps.h"

#include "AppearanceReport.h"
#include "FrameglassApi.h"
#include "StepReport.h"
#include "appkit/NSWindow.h"

void applyWindowAppearance(const FrameglassApi &api, NSWindow &window) {
  void *handle = window.handle();
  // Each call runs before its effect is read back.
  auto step = [&](const char *call, bool result, std::string (*describe)(const NSWindow &)) {
    reportStep(call, result, window, describe);
  };
  step("setWindowBackgroundColor(window, 0.1, 0.2, 0.3, 0.4)",
       api.setWindowBackgroundColor(handle, 0.1, 0.2, 0.3, 0.4), describeTint);
  step("enableWindowVibrancy(window)", api.enableWindowVibrancy(handle), describeBackdrop);
  step("setWindowBackgroundColor(window, 0.1, 0.2, 0.3, 0.4)",
       api.setWindowBackgroundColor(handle, 0.1, 0.2, 0.3, 0.4), describeTint);
  step("setWebViewInspectable(window, true)", api.setWebViewInspectable(handle, true),
       describeInspector);
  step("setWindowTrafficLightsPosition(window, 20, 20)",
       api.setWindowTrafficLightsPosition(handle, 20, 20), describeTrafficLights);
  step("setNativeWindowDragRegion(window, 80, 28)", api.setNativeWindowDragRegion(handle, 80, 28),
       describeDragRegion);
  step("setNativeWindowDragRegion(window, 80, 0)", api.setNativeWindowDragRegion(handle, 80, 0),
       describeDragRegion);
}
