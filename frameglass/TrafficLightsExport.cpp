#include "frameglass.h"

#include "WindowExport.h"
#include "appkit/NSControl.h"

bool setWindowTrafficLightsPosition(void *window, double x, double y) {
  return windowExport(window, [x, y](NSWindow &w) {
    auto close = w.standardWindowButton(NSWindowCloseButton);
    auto minimise = w.standardWindowButton(NSWindowMiniaturizeButton);
    auto zoom = w.standardWindowButton(NSWindowZoomButton);
    if (!close || !minimise || !zoom)
      return false;
    auto buttonRow = close->superview();
    auto container = buttonRow ? buttonRow->superview() : nullptr;
    if (!container)
      return false;

    // Measured before anything moves, so a repeated call lands on the same frames.
    NSRect closeFrame = close->frame();
    CGFloat h = closeFrame.size.height;
    CGFloat width = closeFrame.size.width;
    CGFloat gap = minimise->frame().origin.x - (closeFrame.origin.x + width);
    CGFloat margin = y - h / 2;

    // The container's superview is as tall as the window frame and not
    // flipped: this pins the container's top to the window's top.
    NSRect containerFrame = container->frame();
    CGFloat containerHeight = 2 * margin + h;
    container->setFrame({{containerFrame.origin.x, w.frame().size.height - containerHeight},
                         {containerFrame.size.width, containerHeight}});

    CGFloat buttonY = (containerHeight - h) / 2;
    CGFloat bx = x;
    for (auto &button : {close, minimise, zoom}) {
      button->setFrameOrigin({bx, buttonY});
      bx += width + gap;
    }
    w.invalidateShadow();
    return true;
  });
}
