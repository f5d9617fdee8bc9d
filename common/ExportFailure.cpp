#include "ExportFailure.h"

#include "ExportReason.h"
#include "OwnImage.h"
#include "frameworks/Exceptions.h"

#include <cstdio>

void reportExportStopped() noexcept {
  std::string text;
  try {
    text = objc::currentExceptionText();
  } catch (...) {
    text = "an exception that could not be described";
  }
  std::fprintf(stderr,
               "%s: an export stopped at an exception (%s) and returned its failure value\n",
               ownImageName(), text.c_str());
  failBecause("%s", text.c_str());
}
