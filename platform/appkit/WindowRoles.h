#pragma once

#include <memory>

class NSWindow;

namespace platform {

// The key and main windows, nil while the application is not active.
std::shared_ptr<NSWindow> keyWindow();
std::shared_ptr<NSWindow> mainWindow();

// Hands the role to window (nil for none). While the application is active,
// the window that loses the role hears did-resign and the one that gains it
// did-become; an inactive application keeps the choice for when it is
// activated again.
void setKeyWindow(const std::shared_ptr<NSWindow> &window);
void setMainWindow(const std::shared_ptr<NSWindow> &window);

// The application's windows resign their roles when it deactivates and take
// them back when it activates.
bool isApplicationActive();
void setApplicationActive(bool active);

} // namespace platform
