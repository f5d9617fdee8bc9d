#include "FrameglassApi.h"

#define BIND(name) name(library.bind<decltype(::name)>(#name))

FrameglassApi::FrameglassApi(const SharedLibrary &library)
    : BIND(ensureWindowShadow), BIND(setWindowCornerRadius), BIND(setWindowContentMinSize),
      BIND(performWindowZoom), BIND(setWindowGlow) {}
