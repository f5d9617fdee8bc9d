#include "buttonbridge.h"

#include "CodeExport.h"
#include "WindowNumber.h"
#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"

namespace {

constexpr std::int32_t kNoWindow = -1;

bool hasCloseButton(const NSWindow &window) {
  return window.standardWindowButton(NSWindowCloseButton) != nullptr;
}

// The key window, else the main window, else the first window with a close
// button, shown or not.
std::shared_ptr<NSWindow> findMainWindow() {
  if (!platform::NSApp)
    return nullptr;
  for (const NSObjectRef &candidate : {NSObjectRef(platform::NSApp->keyWindow()), NSObjectRef(platform::NSApp->mainWindow())})
    if (auto window = objc_cast<NSWindow>(candidate); window && hasCloseButton(*window))
      return window;
  for (auto &window : platform::NSApp->windows())
    if (hasCloseButton(*window))
      return window;
  return nullptr;
}

} // namespace

std::int32_t traffic_lights_main_window_id(void) {
  return codeExport(kNoWindow, [](std::int32_t &result) {
    if (auto window = findMainWindow())
      result = lowWindowNumber(window->windowNumber());
  });
}
