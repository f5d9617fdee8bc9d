#include "FrameglassApi.h"

#define BIND(name) name(library.bind<decltype(::name)>(#name))

FrameglassApi::FrameglassApi(const SharedLibrary &library)
    : BIND(ensureWindowShadow), BIND(setWindowShadow), BIND(setWindowCornerRadius),
      BIND(setWindowContentMinSize), BIND(performWindowZoom), BIND(enableWindowVibrancy),
      BIND(setWindowBackgroundColor), BIND(setWindowVibrancyMaterial), BIND(disableWindowVibrancy),
      BIND(setWindowAppearance), BIND(setWebViewInspectable), BIND(setWindowTrafficLightsPosition),
      BIND(setNativeWindowDragRegion), BIND(setNativeWindowDragExclusions),
      BIND(setWindowBackdropRegions), BIND(setWindowGlow), BIND(setWindowGlassEffect),
      BIND(disableWindowGlassEffect), BIND(getWindowTrafficLights), BIND(getWindowBackdrop),
      BIND(getNativeWindowDragRegion), BIND(getWindowGlow), BIND(frameglassLastError),
      BIND(frameglassShutdown), BIND(frameglassVersion) {}
