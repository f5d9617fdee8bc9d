#include "frameglass.h"

#include "TrafficLightsPlacement.h"
#include "WindowExport.h"

bool setWindowTrafficLightsPosition(void *window, double x, double y) {
  return windowExport(window, [x, y](NS::Window *w) {
    if (!placeTrafficLights(w, x, y))
      return false;
    w->invalidateShadow();
    keepTrafficLightsAt(w, x, y);
    return true;
  });
}
