#include "windowserver/WindowServer.h"

#include "ProcessState.h"
#include "appkit/NSScreen.h"
#include "appkit/NSWindow.h"
#include "appkit/WindowOcclusion.h"
#include "foundation/NSThread.h"
#include "windowserver/BackdropBlurs.h"
#include "windowserver/DesktopDrawing.h"
#include "windowserver/WindowDrawing.h"
#include "windowserver/WindowShadows.h"

namespace platform {

ScreenImage compositeScreen(const NSScreen &screen) {
  return compositeScreen(screen, screen.frame(), screen.backingScaleFactor());
}

ScreenImage compositeScreen(const NSScreen &screen, CGRect area, CGFloat scale) {
  NS_REQUIRES_MAIN_THREAD("compositeScreen");
  WindowShadows &shadows = WindowShadows::ofProcess();
  shadows.dropClosedWindows();
  auto &backdrops = state().backdropBlurs;
  if (!backdrops)
    backdrops = std::make_shared<BackdropBlurs>();

  ScreenImage image(area, scale);
  // Screen points, y up, onto pixels, rows down, clipped to the screen.
  auto screenSpace = [&] {
    cairo_t *cr = cairo_create(image.surface());
    cairo_translate(cr, 0, area.size.height * scale);
    cairo_scale(cr, scale, -scale);
    cairo_translate(cr, -area.origin.x, -area.origin.y);
    CGRect frame = screen.frame();
    cairo_rectangle(cr, frame.origin.x, frame.origin.y, frame.size.width, frame.size.height);
    cairo_clip(cr);
    return cr;
  };
  cairo_t *desktop = screenSpace();
  drawDesktop(desktop, screen.frame());
  cairo_destroy(desktop);
  // Each window on a context of its own: whatever one window's drawing does
  // to its context cannot stop the others from being drawn.
  auto windows = windowsShownOn(screen);
  for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
    cairo_t *cr = screenSpace();
    drawWindow(cr, **window, image.surface(), shadows);
    cairo_destroy(cr);
  }
  backdrops->compositeEnded();
  return image;
}

} // namespace platform
