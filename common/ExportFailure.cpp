#include "ExportFailure.h"

#include "ExportReason.h"
#include "OwnImage.h"
#include "frameworks/Exceptions.h"

#include <cstdio>

namespace {
// As long as a reason may be.
struct ExceptionText {
  char text[512] = "an exception that could not be described";
};

ExceptionText describedException() noexcept {
  ExceptionText described;
  try {
    objc::describeCurrentException(described.text, sizeof described.text);
  } catch (...) {
  }
  return described;
}
} // namespace

void reportExportStopped() noexcept {
  ExceptionText described = describedException();
  std::fprintf(stderr,
               "%s: an export stopped at an exception (%s) and returned its failure value\n",
               ownImageName(), described.text);
  failBecause("%s", described.text);
}

void reportCallbackStopped() noexcept {
  ExceptionText described = describedException();
  std::fprintf(stderr, "%s: work the platform called back stopped at an exception (%s)\n",
               ownImageName(), described.text);
}
