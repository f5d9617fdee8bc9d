#include "buttonbridge.h"

#include "CodeExport.h"
#include "WindowNumber.h"
#include "frameworks/AppKit.h"

namespace {

constexpr std::int32_t kNoWindow = -1;

bool hasCloseButton(NS::Window *window) {
  return window->standardWindowButton(NSWindowCloseButton) != nullptr;
}

// The key window, else the main window, else the first window with a close
// button, shown or not.
NS::Window *findMainWindow() {
  if (!NSApp)
    return nullptr;
  for (NS::Window *candidate : {NSApp->keyWindow(), NSApp->mainWindow()})
    if (candidate && candidate->isKindOfClass(NS::Window::cls()) && hasCloseButton(candidate))
      return candidate;
  NS::Array *windows = NSApp->windows();
  for (NSUInteger i = 0, n = windows->count(); i < n; ++i)
    if (auto *window = windows->objectAtIndex<NS::Window>(i); hasCloseButton(window))
      return window;
  return nullptr;
}

} // namespace

std::int32_t traffic_lights_main_window_id(void) {
  return codeExport(kNoWindow, [](std::int32_t &result) {
    if (NS::Window *window = findMainWindow())
      result = lowWindowNumber(window->windowNumber());
  });
}
