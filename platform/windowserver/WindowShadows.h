#pragma once

#include "foundation/CGGeometry.h"

#include <cairo.h>

#include <map>
#include <memory>

class NSObject;
class NSWindow;

namespace platform {

// The window server's shadows, one per window, each made from the window's
// shape. As on the platform, a shadow is made again only when the window
// invalidates it, from the shape it has then, or changes its size (made
// again when next composited); until then it keeps the shape it was made
// from.
class WindowShadows {
public:
  WindowShadows() = default;
  WindowShadows(const WindowShadows &) = delete;
  WindowShadows &operator=(const WindowShadows &) = delete;

  // The shadows of the process's window server, made on first use.
  static WindowShadows &ofProcess();

  // User space: the window's coordinates (points, origin bottom left).
  void drawShadow(cairo_t *cr, const NSWindow &window);
  // Where drawShadow may darken, in the window's coordinates.
  CGRect shadowExtent(const NSWindow &window);
  // Makes the window's shadow from its shape now, as invalidateShadow has the
  // window server do.
  void record(const NSWindow &window);
  // Forgets the shadows of windows that no longer exist.
  void dropClosedWindows();

private:
  struct SurfaceRelease {
    void operator()(cairo_surface_t *surface) const { cairo_surface_destroy(surface); }
  };
  struct Shadow {
    // Window numbers are handed out again: the number finds a shadow, the
    // owner says whose it is.
    std::weak_ptr<const NSObject> owner;
    int invalidations;
    NSSize size;
    CGFloat scale;
    // The blurred shape, scale pixels a point, with margin pixels around it.
    double margin;
    std::unique_ptr<cairo_surface_t, SurfaceRelease> mask;
  };

  static Shadow makeShadow(const NSWindow &window);
  // The window's shadow, made again first if it is not current.
  const Shadow &currentShadow(const NSWindow &window);

  std::map<NSInteger, Shadow> shadows_;
};

} // namespace platform
