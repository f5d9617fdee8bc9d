#include "LoadedLibraries.h"

const FrameglassApi &frameglass() {
  static const SharedLibrary library(FRAMEGLASS_LIBRARY);
  static const FrameglassApi api(library);
  return api;
}

const ButtonbridgeApi &buttonbridge() {
  static const SharedLibrary library(BUTTONBRIDGE_LIBRARY);
  static const ButtonbridgeApi api(library);
  return api;
}
