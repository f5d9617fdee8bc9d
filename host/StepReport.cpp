#include "StepReport.h"

#include "dispatch/dispatch.h"

#include <cstdio>

std::string onMain(const std::function<std::string()> &read) {
  std::string text;
  dispatch_sync(dispatch_get_main_queue(), [&] { text = read(); });
  return text;
}

void report(const std::string &call, bool result, const std::string &changed) {
  std::printf("%-44s -> %-5s  %s\n", call.c_str(), result ? "true" : "false", changed.c_str());
  std::fflush(stdout);
}
