#pragma once

#include <cstdio>
#include <string>

// printf into a string, for report lines.
template <class... Values> std::string format(const char *pattern, Values... values) {
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, pattern, values...);
  return buffer;
}
