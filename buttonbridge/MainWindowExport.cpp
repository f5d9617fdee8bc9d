#include "buttonbridge.h"

#include "CodeExport.h"
#include "ExportReason.h"
#include "WindowNumber.h"
#include "frameworks/AppKit.h"

namespace {

bool qualifies(NS::Window *window) {
  return hasUsableNumber(window->windowNumber()) &&
         window->standardWindowButton(NSWindowCloseButton) != nullptr;
}

// The key window, else the main window, else the first window with a close
// button, shown or not; only windows with a usable number count.
NS::Window *findMainWindow() {
  if (!NSApp)
    return nullptr;
  for (NS::Window *candidate : {NSApp->keyWindow(), NSApp->mainWindow()})
    if (candidate && candidate->isKindOfClass(NS::Window::cls()) && qualifies(candidate))
      return candidate;
  NS::Array *windows = NSApp->windows();
  for (NSUInteger i = 0, n = windows->count(); i < n; ++i)
    if (auto *window = windows->objectAtIndex<NS::Window>(i); qualifies(window))
      return window;
  return nullptr;
}

} // namespace

std::int32_t traffic_lights_main_window_id(void) {
  return codeExport(kNoWindowNumber, [](std::int32_t &result) {
    if (NS::Window *window = findMainWindow())
      result = lowWindowNumber(window->windowNumber());
    else
      failBecause(NSApp ? "no window with a close button is on screen" : "no application yet");
  });
}
