#include "buttonbridge.h"

#include "CodeExport.h"
#include "WindowNumber.h"
#include "frameworks/AppKit.h"
#include "frameworks/QuartzCore.h"

#include <cmath>

namespace {

constexpr std::int32_t kDone = 0;
constexpr std::int32_t kNoSuchWindow = 1;
constexpr std::int32_t kNoSuchButton = 2;
constexpr std::int32_t kNotFinite = 3;

// Visible or not, of any class: the first window whose number matches.
NS::Window *findWindowNumbered(std::int32_t windowId) {
  if (!NSApp || windowId == kNoWindowNumber)
    return nullptr;
  NS::Array *windows = NSApp->windows();
  for (NSUInteger i = 0, n = windows->count(); i < n; ++i)
    if (auto *window = windows->objectAtIndex<NS::Window>(i);
        hasUsableNumber(window->windowNumber()) &&
        lowWindowNumber(window->windowNumber()) == windowId)
      return window;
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

// Moves the anchor of the button's layer to its centre, shifting the position
// by as much, so the button stays where it is drawn; done once per layer.
void ensureLayer(NS::Button *button) {
  button->setWantsLayer(true);
  CA::Layer *layer = button->layer();
  if (!layer)
    return;
  CGPoint anchor = layer->anchorPoint();
  if (anchor.x == 0.5 && anchor.y == 0.5)
    return;
  CA::Transaction::begin();
  CA::Transaction::setDisableActions(true);
  CGPoint position = layer->position();
  CGSize size = layer->bounds().size;
  CGFloat dx = (0.5 - anchor.x) * size.width;
  CGFloat dy = (0.5 - anchor.y) * size.height;
  layer->setAnchorPoint({0.5, 0.5});
  layer->setPosition({position.x + dx, position.y + dy});
  CA::Transaction::commit();
}

// The layer holds its opacity within 0 to 1; held there first, a double
// beyond the range of a float, whose conversion is undefined, never reaches
// the conversion. NaN goes on as NaN.
float singlePrecisionOpacity(double opacity) {
  if (opacity > 1)
    return 1;
  if (opacity < 0)
    return 0;
  return static_cast<float>(opacity);
}

// The window is looked up before the index is: no such window leaves the
// starting value (1) in result, no such button sets 2.
NS::Button *findButton(std::int32_t windowId, std::int32_t index, std::int32_t &result) {
  NS::Window *window = findWindowNumbered(windowId);
  if (!window)
    return nullptr;
  NS::Button *button = buttonAt(window, index);
  if (!button)
    result = kNoSuchButton;
  return button;
}

} // namespace

std::int32_t traffic_lights_apply_button(std::int32_t window_id, std::int32_t button,
                                         double opacity, double translate_x, double translate_y,
                                         double scale) {
  return codeExport(kNoSuchWindow, [=](std::int32_t &result) {
    NS::Button *target = findButton(window_id, button, result);
    if (!target)
      return;
    // The platform raises for a layer transform that is not finite.
    if (!std::isfinite(translate_x) || !std::isfinite(translate_y) || !std::isfinite(scale)) {
      result = kNotFinite;
      return;
    }
    ensureLayer(target);
    CA::Layer *layer = target->layer();
    if (!layer) {
      result = kNoSuchButton;
      return;
    }
    CA::Transaction::begin();
    CA::Transaction::setDisableActions(true);
    layer->setOpacity(singlePrecisionOpacity(opacity));
    // Translating first keeps the translation unscaled.
    CATransform3D moved =
        CATransform3DTranslate(CATransform3DIdentity, translate_x, translate_y, 0);
    layer->setTransform(CATransform3DScale(moved, scale, scale, 1));
    CA::Transaction::commit();
    result = kDone;
  });
}

std::int32_t traffic_lights_set_button_enabled(std::int32_t window_id, std::int32_t button,
                                               std::int32_t enabled) {
  return codeExport(kNoSuchWindow, [=](std::int32_t &result) {
    NS::Button *target = findButton(window_id, button, result);
    if (!target)
      return;
    target->setEnabled(enabled != 0);
    result = kDone;
  });
}

std::int32_t traffic_lights_set_button_hidden(std::int32_t window_id, std::int32_t button,
                                              std::int32_t hidden) {
  return codeExport(kNoSuchWindow, [=](std::int32_t &result) {
    NS::Button *target = findButton(window_id, button, result);
    if (!target)
      return;
    target->setHidden(hidden != 0);
    result = kDone;
  });
}
