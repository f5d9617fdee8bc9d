#pragma once

#include <string>

class NSWindow;

// One line per export call: the call, its result and what changed.
void report(const std::string &call, bool result, const std::string &changed);

// On the host's thread, after the call has run: reads the window on the main
// thread and reports the call with what describe sees.
void reportStep(const std::string &call, bool result, const NSWindow &window,
                std::string (*describe)(const NSWindow &));
