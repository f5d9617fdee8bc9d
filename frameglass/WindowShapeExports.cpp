#include "frameglass.h"

#include "WindowExport.h"
#include "frameworks/QuartzCore.h"

bool ensureWindowShadow(void *window) {
  return windowExport(window, [](NS::Window *w) {
    w->setHasShadow(true);
    w->invalidateShadow();
    return true;
  });
}

bool setWindowShadow(void *window, bool on) {
  return windowExport(window, [on](NS::Window *w) {
    w->setHasShadow(on);
    w->invalidateShadow();
    return true;
  });
}

bool setWindowCornerRadius(void *window, double radius) {
  return windowExport(window, [radius](NS::Window *w) {
    NS::View *content = w->contentView();
    if (!content)
      return false;
    content->setWantsLayer(true);
    if (CA::Layer *layer = content->layer())
      layer->setCornerRadius(radius);
    if (CA::Layer *layer = content->layer())
      layer->setMasksToBounds(true);
    w->invalidateShadow();
    return true;
  });
}

bool setWindowContentMinSize(void *window, double width, double height) {
  return windowExport(window, [width, height](NS::Window *w) {
    w->setContentMinSize({width > 0 ? width : 0, height > 0 ? height : 0});
    return true;
  });
}

bool performWindowZoom(void *window) {
  return windowExport(window, [](NS::Window *w) {
    w->performZoom(nullptr);
    return true;
  });
}
