#include "LoadedLibraries.h"

const FrameglassApi &frameglass() {
  static const SharedLibrary library(FRAMEGLASS_LIBRARY);
  static const FrameglassApi api(library);
  return api;
}
