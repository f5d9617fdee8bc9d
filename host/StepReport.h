#pragma once

#include <functional>
#include <string>

// Runs on the host's thread: reads what changed, on the main thread.
std::string onMain(const std::function<std::string()> &read);

// Prints one call, its result and what it changed, as one line.
void report(const std::string &call, bool result, const std::string &changed);
