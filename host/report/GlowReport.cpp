#include "GlowReport.h"

#include "ReportFormat.h"
#include "WindowParts.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowOrdering.h"
#include "metal/MTLDevice.h"
#include "metal/MTLTexture.h"
#include "quartzcore/CAMetalLayer.h"
#include "testing/MetalTesting.h"

#include <algorithm>

namespace {

int framesShown(const NSWindow &overlay) {
  auto metal = findMetalLayer(overlay);
  return metal ? platform::testing::lastPresentedPixels(*metal).presentCount : 0;
}

std::string placeOf(const NSWindow &overlay, const NSWindow &window) {
  auto onScreen = platform::orderedWindows();
  auto self =
      std::find_if(onScreen.begin(), onScreen.end(), [&](auto &w) { return w.get() == &window; });
  if (self == onScreen.end() || !overlay.isVisible())
    return "off screen";
  bool behind = self + 1 != onScreen.end() && (self + 1)->get() == &overlay;
  return behind ? "behind it" : "not behind it";
}

} // namespace

std::string describeGlow(const NSWindow &window) {
  auto overlay = findGlowOverlay(window);
  if (!overlay)
    return "no glow window";
  NSRect f = overlay->frame();
  std::string text =
      format("glow window (%g, %g, %g × %g) %s, alpha %.2f, frames shown %d", f.origin.x,
             f.origin.y, f.size.width, f.size.height, placeOf(*overlay, window).c_str(),
             overlay->alphaValue(), framesShown(*overlay));
  if (auto problem = glowProblem(window); !problem.empty())
    text += "; the glow draws nothing: " + problem;
  return text;
}

std::string glowProblem(const NSWindow &window) {
  auto overlay = findGlowOverlay(window);
  if (!overlay || framesShown(*overlay) > 0)
    return {};
  if (!platform::MTLCreateSystemDefaultDevice())
    return "there is no Metal device";
  auto errors = platform::testing::libraryBuildErrors();
  if (!errors.empty())
    return "its shader did not build: " + errors.back();
  if (auto metal = findMetalLayer(*overlay)) {
    CGSize size = metal->drawableSize();
    // Rounded as the layer rounds it to make a texture.
    constexpr double kLargest = platform::metal::kMaxTextureSide + 0.5;
    if (!(size.width < kLargest && size.height < kLargest))
      return format("its drawable of %.0f × %.0f pixels is larger than Metal's textures "
                    "(%lu pixels a side at most)",
                    size.width, size.height,
                    static_cast<unsigned long>(platform::metal::kMaxTextureSide));
    // The glow needs more than one pixel each way; a screen of a tiny scale
    // gives it one.
    if (!(size.width > 1 && size.height > 1))
      return format("its drawable of %.0f × %.0f pixels is too small to draw in (the screen's "
                    "scale is %g)",
                    size.width, size.height, metal->contentsScale());
  }
  // The glow of a window nobody can see waits until it shows.
  if (window.isMiniaturized() || !(window.occlusionState() & NSWindowOcclusionStateVisible))
    return {};
  return "no frame was presented";
}
