#include "frameglass.h"

#include "WindowExport.h"

bool setWindowTrafficLightsPosition(void *window, double x, double y) {
  return windowExport(window, [x, y](NS::Window *w) {
    NS::Button *close = w->standardWindowButton(NSWindowCloseButton);
    NS::Button *minimise = w->standardWindowButton(NSWindowMiniaturizeButton);
    NS::Button *zoom = w->standardWindowButton(NSWindowZoomButton);
    if (!close || !minimise || !zoom)
      return false;
    NS::View *buttonRow = close->superview();
    NS::View *container = buttonRow ? buttonRow->superview() : nullptr;
    if (!container)
      return false;

    // Measured before anything moves, so a repeated call lands on the same frames.
    CGRect closeFrame = close->frame();
    CGFloat h = closeFrame.size.height;
    CGFloat width = closeFrame.size.width;
    CGFloat gap = minimise->frame().origin.x - (closeFrame.origin.x + width);
    CGFloat margin = y - h / 2;

    // The container's superview is as tall as the window frame and not
    // flipped: this pins the container's top to the window's top.
    CGRect containerFrame = container->frame();
    CGFloat containerHeight = 2 * margin + h;
    container->setFrame({{containerFrame.origin.x, w->frame().size.height - containerHeight},
                         {containerFrame.size.width, containerHeight}});

    CGFloat buttonY = (containerHeight - h) / 2;
    CGFloat bx = x;
    for (NS::Button *button : {close, minimise, zoom}) {
      button->setFrameOrigin({bx, buttonY});
      bx += width + gap;
    }
    w->invalidateShadow();
    return true;
  });
}
