#include "GlowReport.h"

#include "ReportFormat.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowOrdering.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/MetalTesting.h"

#include <algorithm>

namespace {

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

} // namespace

std::string describeGlow(const NSWindow &window) {
  auto overlay = findOverlay(window);
  if (!overlay)
    return "no glow window";
  NSRect f = overlay->frame();
  return format("glow window (%g, %g, %g × %g) behind it, alpha %.2f, frames shown %d", f.origin.x,
                f.origin.y, f.size.width, f.size.height, overlay->alphaValue(),
                framesShown(*overlay));
}
