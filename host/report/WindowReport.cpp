#include "WindowReport.h"

#include "ReportFormat.h"
#include "appkit/NSWindow.h"
#include "quartzcore/CALayer.h"
#include "testing/PlatformTesting.h"

#include <cstdio>

std::string describeFrame(const NSWindow &window) {
  NSRect f = window.frame();
  return format("frame (%g, %g, %g × %g)", f.origin.x, f.origin.y, f.size.width, f.size.height);
}

std::string describeShadow(const NSWindow &window) {
  return format("shadow %s, recomputed %d time(s)", window.hasShadow() ? "on" : "off",
                platform::testing::shadowInvalidationCount(window));
}

std::string describeCorners(const NSWindow &window) {
  auto content = window.contentView();
  if (!content || !content->layer())
    return "content view without a layer";
  auto &layer = content->layer();
  return format("content corner radius %g, clipped %s", layer->cornerRadius(),
                layer->masksToBounds() ? "yes" : "no");
}

std::string describeMinimumSize(const NSWindow &window) {
  NSSize size = window.contentMinSize();
  return format("minimum content size %g × %g", size.width, size.height);
}
