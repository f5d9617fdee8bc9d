#include "windowserver/WindowShadows.h"

#include "ProcessState.h"
#include "appkit/NSWindow.h"
#include "testing/Defaults.h"
#include "testing/PlatformTesting.h"
#include "windowserver/ImageBlur.h"
#include "windowserver/WindowDrawing.h"

#include <cmath>
#include <set>

namespace platform {

using testing::kWindowShadowOffset;
using testing::kWindowShadowOpacity;
using testing::kWindowShadowRadius;

WindowShadows::Shadow WindowShadows::makeShadow(const NSWindow &window) {
  NSSize size = window.frame().size;
  CGFloat scale = window.backingScaleFactor();
  double margin = std::ceil(2 * kWindowShadowRadius * scale);
  auto pixels = [&](CGFloat points) {
    return static_cast<int>(std::ceil(points * scale + 2 * margin));
  };
  cairo_surface_t *mask =
      cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pixels(size.width), pixels(size.height));
  cairo_t *cr = cairo_create(mask);
  cairo_translate(cr, margin, margin + size.height * scale);
  cairo_scale(cr, scale, -scale);
  drawWindowContents({cr, window, nullptr});
  cairo_destroy(cr);
  blurImage(mask, kWindowShadowRadius * scale);
  return {window.weak_from_this(),
          testing::shadowInvalidationCount(window),
          size,
          scale,
          margin,
          std::unique_ptr<cairo_surface_t, SurfaceRelease>(mask)};
}

const WindowShadows::Shadow &WindowShadows::currentShadow(const NSWindow &window) {
  auto found = shadows_.find(window.windowNumber());
  bool current = found != shadows_.end() &&
                 found->second.owner.lock().get() == static_cast<const NSObject *>(&window) &&
                 found->second.invalidations == testing::shadowInvalidationCount(window) &&
                 found->second.size == window.frame().size;
  if (!current)
    found = shadows_.insert_or_assign(window.windowNumber(), makeShadow(window)).first;
  return found->second;
}

WindowShadows &WindowShadows::ofProcess() {
  auto &shadows = state().windowShadows;
  if (!shadows)
    shadows = std::make_shared<WindowShadows>();
  return *shadows;
}

void WindowShadows::record(const NSWindow &window) {
  shadows_.insert_or_assign(window.windowNumber(), makeShadow(window));
}

// Linked in with the window server, which then hears every invalidation.
[[maybe_unused]] const bool recording = [] {
  setShadowRecorder([](const NSWindow &window) { WindowShadows::ofProcess().record(window); });
  return true;
}();

CGRect WindowShadows::shadowExtent(const NSWindow &window) {
  const Shadow &shadow = currentShadow(window);
  double s = shadow.scale;
  double width = cairo_image_surface_get_width(shadow.mask.get()) / s;
  double height = cairo_image_surface_get_height(shadow.mask.get()) / s;
  double margin = shadow.margin / s;
  return CGRectMake(kWindowShadowOffset.x - margin,
                    shadow.size.height + kWindowShadowOffset.y + margin - height, width, height);
}

void WindowShadows::drawShadow(cairo_t *cr, const NSWindow &window) {
  const Shadow &shadow = currentShadow(window);
  // Maps the window's user space to the mask's pixels, moved by the offset
  // the shadow falls at.
  double s = shadow.scale;
  cairo_matrix_t toMask;
  cairo_matrix_init(&toMask, s, 0, 0, -s, shadow.margin - kWindowShadowOffset.x * s,
                    (shadow.size.height + kWindowShadowOffset.y) * s + shadow.margin);
  cairo_pattern_t *pattern = cairo_pattern_create_for_surface(shadow.mask.get());
  cairo_pattern_set_matrix(pattern, &toMask);
  cairo_set_source_rgba(cr, 0, 0, 0, kWindowShadowOpacity);
  cairo_mask(cr, pattern);
  cairo_pattern_destroy(pattern);
}

void WindowShadows::dropClosedWindows() {
  std::set<NSInteger> live;
  for (auto &window : state().windows.live())
    live.insert(window->windowNumber());
  std::erase_if(shadows_, [&](auto &entry) { return !live.contains(entry.first); });
}

} // namespace platform
