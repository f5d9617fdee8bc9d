#pragma once

#include <string>

class NSWindow;

// What the host can see of its window, in one line per aspect. Read on the
// main thread.
std::string describeFrame(const NSWindow &window);
std::string describeShadow(const NSWindow &window);
std::string describeCorners(const NSWindow &window);
std::string describeMinimumSize(const NSWindow &window);
