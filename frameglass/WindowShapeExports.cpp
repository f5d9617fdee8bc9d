#include "frameglass.h"

#include "ContentView.h"
#include "FiniteArguments.h"
#include "ShadowInvalidation.h"
#include "WindowExport.h"
#include "frameworks/QuartzCore.h"

#include <cmath>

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
    if (!areFinite({{"radius", radius}}))
      return false;
    NS::View *content = contentViewOf(w);
    if (!content)
      return false;
    content->setWantsLayer(true);
    if (CA::Layer *layer = content->layer())
      layer->setCornerRadius(radius > 0 ? radius : 0);
    if (CA::Layer *layer = content->layer())
      layer->setMasksToBounds(true);
    // Systems since macOS 14 clip a view by its own setting as well.
    if (content->respondsToSelector(objc::selector<"setClipsToBounds:">()))
      content->setClipsToBounds(true);
    invalidateShadowNowAndOnTheNextTurn(w);
    return true;
  });
}

bool setWindowContentMinSize(void *window, double width, double height) {
  return windowExport(window, [width, height](NS::Window *w) {
    if (!areFinite({{"width", width}, {"height", height}}))
      return false;
    CGSize size{width > 0 ? width : 0, height > 0 ? height : 0};
    w->setContentMinSize(size);
    return true;
  });
}

bool performWindowZoom(void *window) {
  return windowExport(window, [](NS::Window *w) {
    w->performZoom(nullptr);
    return true;
  });
}
