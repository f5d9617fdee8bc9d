/* The public headers are plain C: this file is compiled as strict C11. The
 * calls sit in sizeof, so nothing needs the library at link time. */
#include "frameglass.h"

int frameglassHeaderIsC(void) {
  static const double hole[4] = {0.0, 0.0, 1.0, 1.0};
  return sizeof(ensureWindowShadow(0)) == sizeof(bool) &&
         sizeof(setWindowShadow(0, false)) == sizeof(bool) &&
         sizeof(setNativeWindowDragExclusions(0, hole, 1)) == sizeof(bool) &&
         sizeof(frameglassVersion()[0]) == sizeof(char) &&
         _Generic(&frameglassShutdown, void (*)(void) : 1, default : 0) &&
         sizeof(setWindowCornerRadius(0, 1.0)) == sizeof(bool) &&
         sizeof(setWindowContentMinSize(0, 1.0, 1.0)) == sizeof(bool) &&
         sizeof(performWindowZoom(0)) == sizeof(bool) &&
         sizeof(enableWindowVibrancy(0)) == sizeof(bool) &&
         sizeof(setWindowBackgroundColor(0, 1.0, 1.0, 1.0, 1.0)) == sizeof(bool) &&
         sizeof(setWindowVibrancyMaterial(0, 7, 1)) == sizeof(bool) &&
         sizeof(disableWindowVibrancy(0)) == sizeof(bool) &&
         sizeof(setWindowAppearance(0, 2)) == sizeof(bool) &&
         sizeof(setWebViewInspectable(0, true)) == sizeof(bool) &&
         sizeof(setWindowTrafficLightsPosition(0, 1.0, 1.0)) == sizeof(bool) &&
         sizeof(setNativeWindowDragRegion(0, 1.0, 1.0)) == sizeof(bool) &&
         sizeof(setWindowGlow(0, true, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
                              1.0, 1.0, 1.0, 1.0, 24.0, 1.0, 10.0, 1.0, 0.5, 1.0, true, 0.0,
                              0.0)) == sizeof(bool);
}
