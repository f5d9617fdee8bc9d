#include "ButtonReport.h"

#include "ReportFormat.h"
#include "WindowReport.h"
#include "appkit/NSControl.h"
#include "appkit/NSWindow.h"
#include "quartzcore/CALayer.h"

std::string describeMainWindow(const NSWindow &window) {
  return format("window %lld, %s", static_cast<long long>(window.windowNumber()),
                describeFrame(window).c_str());
}

std::string describeButton(const NSWindow &window, std::int32_t button) {
  static const char *const names[] = {"close", "minimise", "zoom"};
  if (button < 0 || button > static_cast<std::int32_t>(NSWindowZoomButton))
    return "no such button";
  std::string name = names[button];
  auto control = window.standardWindowButton(static_cast<NSWindowButton>(button));
  if (!control)
    return "no " + name + " button";
  std::string enabled = control->isEnabled() ? "enabled" : "disabled";
  if (control->isHidden())
    enabled += ", hidden";
  auto &layer = control->layer();
  if (!layer)
    return name + " button " + enabled;
  CATransform3D t = layer->transform();
  return format("%s button %s, opacity %g, scale %g, moved (%g, %g)", name.c_str(), enabled.c_str(),
                layer->opacity(), t.m11, t.m41, t.m42);
}
