#include "buttonbridge.h"

#include "CodeExport.h"
#include "ExportReason.h"
#include "FiniteArguments.h"
#include "KeptButtonLook.h"
#include "WindowNumber.h"
#include "frameworks/AppKit.h"

namespace {

constexpr std::int32_t kDone = 0;
constexpr std::int32_t kNoSuchWindow = 1;
constexpr std::int32_t kNoSuchButton = 2;
constexpr std::int32_t kNotFinite = 3;

// Visible or not, of any class: the first window whose number matches.
NS::Window *findWindowNumbered(std::int32_t windowId) {
  if (NSApp && windowId != kNoWindowNumber) {
    NS::Array *windows = NSApp->windows();
    for (NSUInteger i = 0, n = windows->count(); i < n; ++i)
      if (auto *window = windows->objectAtIndex<NS::Window>(i);
          hasUsableNumber(window->windowNumber()) &&
          lowWindowNumber(window->windowNumber()) == windowId)
        return window;
  }
  failBecause("window_id %d: no window on screen has that number", windowId);
  return nullptr;
}

NS::Button *buttonAt(NS::Window *window, std::int32_t index) {
  switch (index) {
  case NSWindowCloseButton:
  case NSWindowMiniaturizeButton:
  case NSWindowZoomButton:
    return window->standardWindowButton(static_cast<NSWindowButton>(index));
  default:
    return nullptr;
  }
}

// The window is looked up before the index is: no such window leaves the
// starting value (1) in result, no such button sets 2.
NS::Button *findButton(std::int32_t windowId, std::int32_t index, std::int32_t &result,
                       NS::Window *&window) {
  window = findWindowNumbered(windowId);
  if (!window)
    return nullptr;
  NS::Button *button = buttonAt(window, index);
  if (!button) {
    failBecause("button %d: window %d has no such button (0 close, 1 minimise, 2 zoom)", index,
                windowId);
    result = kNoSuchButton;
  }
  return button;
}

} // namespace

std::int32_t traffic_lights_apply_button(std::int32_t window_id, std::int32_t button,
                                         double opacity, double translate_x, double translate_y,
                                         double scale) {
  return codeExport(kNoSuchWindow, [=](std::int32_t &result) {
    NS::Window *window = nullptr;
    NS::Button *target = findButton(window_id, button, result, window);
    if (!target)
      return;
    // The platform raises for a layer transform that is not finite, and
    // draws nothing sensible from an opacity that is no number.
    if (!areFinite({{"opacity", opacity},
                    {"translate_x", translate_x},
                    {"translate_y", translate_y},
                    {"scale", scale}})) {
      result = kNotFinite;
      return;
    }
    target->setWantsLayer(true);
    if (!target->layer()) {
      failBecause("button %d of window %d has no layer to draw with", button, window_id);
      result = kNoSuchButton;
      return;
    }
    keepButtonTransform(window, static_cast<NSWindowButton>(button),
                        {opacity, translate_x, translate_y, scale});
    result = kDone;
  });
}

std::int32_t traffic_lights_set_button_enabled(std::int32_t window_id, std::int32_t button,
                                               std::int32_t enabled) {
  return codeExport(kNoSuchWindow, [=](std::int32_t &result) {
    NS::Window *window = nullptr;
    NS::Button *target = findButton(window_id, button, result, window);
    if (!target)
      return;
    keepButtonEnabled(window, static_cast<NSWindowButton>(button), enabled != 0);
    result = kDone;
  });
}

std::int32_t traffic_lights_set_button_hidden(std::int32_t window_id, std::int32_t button,
                                              std::int32_t hidden) {
  return codeExport(kNoSuchWindow, [=](std::int32_t &result) {
    NS::Window *window = nullptr;
    NS::Button *target = findButton(window_id, button, result, window);
    if (!target)
      return;
    keepButtonHidden(window, static_cast<NSWindowButton>(button), hidden != 0);
    result = kDone;
  });
}
