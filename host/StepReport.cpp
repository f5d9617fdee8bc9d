#include "StepReport.h"

#include "dispatch/dispatch.h"

void report(const std::string &call, bool result, const std::string &changed) {
  std::printf("%-56s -> %-5s  %s\n", call.c_str(), result ? "true" : "false", changed.c_str());
  std::fflush(stdout);
}

void report(const std::string &call, std::int32_t result, const std::string &changed) {
  std::printf("%-56s -> %-5d  %s\n", call.c_str(), result, changed.c_str());
  std::fflush(stdout);
}

std::string onMain(const std::function<std::string()> &read) {
  std::string text;
  dispatch_sync(dispatch_get_main_queue(), [&] { text = read(); });
  return text;
}

void reportStep(const std::string &call, bool result, const NSWindow &window,
                std::string (*describe)(const NSWindow &)) {
  report(call, result, onMain([&] { return describe(window); }));
}
