#pragma once

#include "SharedLibrary.h"
#include "frameglass.h"

// The exports of libframeglass, bound by name from the loaded file.
struct FrameglassApi {
  explicit FrameglassApi(const SharedLibrary &library);

  decltype(&::ensureWindowShadow) ensureWindowShadow;
  decltype(&::setWindowShadow) setWindowShadow;
  decltype(&::setWindowCornerRadius) setWindowCornerRadius;
  decltype(&::setWindowContentMinSize) setWindowContentMinSize;
  decltype(&::performWindowZoom) performWindowZoom;
  decltype(&::enableWindowVibrancy) enableWindowVibrancy;
  decltype(&::setWindowBackgroundColor) setWindowBackgroundColor;
  decltype(&::setWindowVibrancyMaterial) setWindowVibrancyMaterial;
  decltype(&::disableWindowVibrancy) disableWindowVibrancy;
  decltype(&::setWindowAppearance) setWindowAppearance;
  decltype(&::setWebViewInspectable) setWebViewInspectable;
  decltype(&::setWindowTrafficLightsPosition) setWindowTrafficLightsPosition;
  decltype(&::setNativeWindowDragRegion) setNativeWindowDragRegion;
  decltype(&::setNativeWindowDragExclusions) setNativeWindowDragExclusions;
  decltype(&::setWindowBackdropRegions) setWindowBackdropRegions;
  decltype(&::setWindowGlow) setWindowGlow;
  decltype(&::setWindowGlassEffect) setWindowGlassEffect;
  decltype(&::disableWindowGlassEffect) disableWindowGlassEffect;
  decltype(&::getWindowTrafficLights) getWindowTrafficLights;
  decltype(&::getWindowBackdrop) getWindowBackdrop;
  decltype(&::getNativeWindowDragRegion) getNativeWindowDragRegion;
  decltype(&::getWindowGlow) getWindowGlow;
  decltype(&::frameglassLastError) frameglassLastError;
  decltype(&::frameglassShutdown) frameglassShutdown;
  decltype(&::frameglassVersion) frameglassVersion;
};
