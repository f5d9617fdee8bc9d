#include "appkit/WindowRoles.h"

#include "ProcessState.h"
#include "appkit/NSWindow.h"
#include "foundation/NSString.h"

namespace platform {
const NSNotificationName NSWindowDidBecomeKeyNotification = "NSWindowDidBecomeKeyNotification";
const NSNotificationName NSWindowDidResignKeyNotification = "NSWindowDidResignKeyNotification";
const NSNotificationName NSWindowDidBecomeMainNotification = "NSWindowDidBecomeMainNotification";
const NSNotificationName NSWindowDidResignMainNotification = "NSWindowDidResignMainNotification";
} // namespace platform

extern "C" {
extern id const NSWindowDidBecomeKeyNotification;
extern id const NSWindowDidResignKeyNotification;
extern id const NSWindowDidBecomeMainNotification;
extern id const NSWindowDidResignMainNotification;
id const NSWindowDidBecomeKeyNotification =
    platform::constantString(platform::NSWindowDidBecomeKeyNotification);
id const NSWindowDidResignKeyNotification =
    platform::constantString(platform::NSWindowDidResignKeyNotification);
id const NSWindowDidBecomeMainNotification =
    platform::constantString(platform::NSWindowDidBecomeMainNotification);
id const NSWindowDidResignMainNotification =
    platform::constantString(platform::NSWindowDidResignMainNotification);
}

namespace platform {

namespace {

const NSNotificationName &becomeName(bool key) {
  return key ? platform::NSWindowDidBecomeKeyNotification
             : platform::NSWindowDidBecomeMainNotification;
}

const NSNotificationName &resignName(bool key) {
  return key ? platform::NSWindowDidResignKeyNotification
             : platform::NSWindowDidResignMainNotification;
}

// The window's buttons are enabled anew before anyone hears of the change.
void post(const NSNotificationName &name, const std::shared_ptr<NSWindow> &window) {
  if (!window)
    return;
  updateStandardButtonsEnabled(*window);
  NSNotificationCenter::defaultCenter()->postNotificationName(name, window);
}

void setRole(std::weak_ptr<NSWindow> &role, const std::shared_ptr<NSWindow> &window, bool key) {
  auto former = role.lock();
  if (former == window)
    return;
  role = window;
  if (!state().windows.applicationActive)
    return;
  post(resignName(key), former);
  post(becomeName(key), window);
}

} // namespace

std::shared_ptr<NSWindow> keyWindow() {
  auto &windows = state().windows;
  return windows.applicationActive ? windows.key.lock() : nullptr;
}

std::shared_ptr<NSWindow> mainWindow() {
  auto &windows = state().windows;
  return windows.applicationActive ? windows.main.lock() : nullptr;
}

void setKeyWindow(const std::shared_ptr<NSWindow> &window) {
  setRole(state().windows.key, window, true);
}

void setMainWindow(const std::shared_ptr<NSWindow> &window) {
  setRole(state().windows.main, window, false);
}

bool isApplicationActive() { return state().windows.applicationActive; }

void setApplicationActive(bool active) {
  auto &windows = state().windows;
  if (windows.applicationActive == active)
    return;
  windows.applicationActive = active;
  auto key = windows.key.lock(), main = windows.main.lock();
  if (active) {
    post(becomeName(true), key);
    post(becomeName(false), main);
  } else {
    post(resignName(true), key);
    post(resignName(false), main);
  }
}

} // namespace platform
