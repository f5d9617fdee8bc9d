#include "ExportFailure.h"

#include "ExportReason.h"
#include "OwnImage.h"
#include "frameworks/Exceptions.h"

#include <cstdio>

namespace {
std::string describedException() noexcept {
  try {
    return objc::currentExceptionText();
  } catch (...) {
    return "an exception that could not be described";
  }
}
} // namespace

void reportExportStopped() noexcept {
  std::string text = describedException();
  std::fprintf(stderr,
               "%s: an export stopped at an exception (%s) and returned its failure value\n",
               ownImageName(), text.c_str());
  failBecause("%s", text.c_str());
}

void reportCallbackStopped() noexcept {
  std::string text = describedException();
  std::fprintf(stderr, "%s: work the platform called back stopped at an exception (%s)\n",
               ownImageName(), text.c_str());
}
