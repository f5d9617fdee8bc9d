#pragma once

#include <string>

class NSWindow;

// What the host can see of its window's appearance, one line per aspect.
// Read on the main thread.
std::string describeBackdrop(const NSWindow &window);
// The glass, or the backdrop standing in for it.
std::string describeGlass(const NSWindow &window);
// Light or dark: the window's own appearance and the one it draws with.
std::string describeAppearance(const NSWindow &window);
std::string describeTint(const NSWindow &window);
std::string describeInspector(const NSWindow &window);
std::string describeTrafficLights(const NSWindow &window);
std::string describeDragRegion(const NSWindow &window);
// Where the backdrop shows: everywhere, or within its regions.
std::string describeBackdropRegions(const NSWindow &window);
