#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>

class NSWindow;

// One line per export call: the call, its result and what changed.
void report(const std::string &call, bool result, const std::string &changed);
void report(const std::string &call, std::int32_t result, const std::string &changed);

// On the host's thread, after the call has run: reads the window on the main
// thread and reports the call with what describe sees.
void reportStep(const std::string &call, bool result, const NSWindow &window,
                std::string (*describe)(const NSWindow &));

// Runs on the host's thread: reads, on the main thread, what changed there.
std::string onMain(const std::function<std::string()> &read);

// printf into a string, for report lines.
template <class... Values> std::string format(const char *pattern, Values... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}
