#include "ExportFailure.h"

#include "OwnImage.h"

#include <cstdio>

void reportExportStopped(const std::exception *exception) noexcept {
  std::fprintf(stderr, "%s: an export stopped at an exception%s%s and returned its failure value\n",
               ownImageName(), exception ? ": " : "", exception ? exception->what() : "");
}
