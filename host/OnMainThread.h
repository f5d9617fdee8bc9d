#pragma once

#include "dispatch/dispatch.h"

#include <functional>
#include <string>

// Runs on the host's thread: reads, on the main thread, what changed there.
inline std::string onMain(const std::function<std::string()> &read) {
  std::string text;
  dispatch_sync(dispatch_get_main_queue(), [&] { text = read(); });
  return text;
}
