#include "frameglass.h"

#include "WindowExport.h"
#include "appkit/NSView.h"
#include "quartzcore/CALayer.h"

bool ensureWindowShadow(void *window) {
  return windowExport(window, [](NSWindow &w) {
    w.setHasShadow(true);
    w.invalidateShadow();
    return true;
  });
}

bool setWindowCornerRadius(void *window, double radius) {
  return windowExport(window, [radius](NSWindow &w) {
    auto content = w.contentView();
    if (!content)
      return false;
    content->setWantsLayer(true);
    if (auto &layer = content->layer())
      layer->setCornerRadius(radius);
    if (auto &layer = content->layer())
      layer->setMasksToBounds(true);
    w.invalidateShadow();
    return true;
  });
}

bool setWindowContentMinSize(void *window, double width, double height) {
  return windowExport(window, [width, height](NSWindow &w) {
    w.setContentMinSize({width > 0 ? width : 0, height > 0 ? height : 0});
    return true;
  });
}

bool performWindowZoom(void *window) {
  return windowExport(window, [](NSWindow &w) {
    w.performZoom(nullptr);
    return true;
  });
}
