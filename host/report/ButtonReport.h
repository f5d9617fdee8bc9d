#pragma once

#include <cstdint>
#include <string>

class NSWindow;

// What the host can see of a window's title-bar buttons. Read on the main
// thread.
std::string describeMainWindow(const NSWindow &window);
// button is NSWindowCloseButton, NSWindowMiniaturizeButton or
// NSWindowZoomButton; any other number has no button.
std::string describeButton(const NSWindow &window, std::int32_t button);
