#include "StepReport.h"

#include "dispatch/dispatch.h"

#include <cstdio>

void report(const std::string &call, bool result, const std::string &changed) {
  std::printf("%-56s -> %-5s  %s\n", call.c_str(), result ? "true" : "false", changed.c_str());
  std::fflush(stdout);
}

void reportStep(const std::string &call, bool result, const NSWindow &window,
                std::string (*describe)(const NSWindow &)) {
  std::string changed;
  dispatch_sync(dispatch_get_main_queue(), [&] { changed = describe(window); });
  report(call, result, changed);
}
