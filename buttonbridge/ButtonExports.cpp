#include "buttonbridge.h"

#include "CodeExport.h"
#include "WindowNumber.h"
#include "appkit/NSApplication.h"
#include "appkit/NSControl.h"
#include "appkit/NSWindow.h"
#include "quartzcore/CALayer.h"
#include "quartzcore/CATransaction.h"

namespace {

constexpr std::int32_t kDone = 0;
constexpr std::int32_t kNoSuchWindow = 1;
constexpr std::int32_t kNoSuchButton = 2;

// Visible or not, of any class: the first window whose number matches.
std::shared_ptr<NSWindow> findWindowNumbered(std::int32_t windowId) {
  if (!platform::NSApp)
    return nullptr;
  for (auto &window : platform::NSApp->windows())
    if (lowWindowNumber(window->windowNumber()) == windowId)
      return window;
  return nullptr;
}

std::shared_ptr<NSButton> buttonAt(const NSWindow &window, std::int32_t index) {
  switch (index) {
  case NSWindowCloseButton:
  case NSWindowMiniaturizeButton:
  case NSWindowZoomButton:
    return window.standardWindowButton(static_cast<NSWindowButton>(index));
  default:
    return nullptr;
  }
}

// Moves the anchor of the button's layer to its centre, shifting the position
// by as much, so the button stays where it is drawn; done once per layer.
void ensureLayer(NSButton &button) {
  button.setWantsLayer(true);
  auto layer = button.layer();
  if (!layer)
    return;
  CGPoint anchor = layer->anchorPoint();
  if (anchor.x == 0.5 && anchor.y == 0.5)
    return;
  CATransaction::begin();
  CATransaction::setDisableActions(true);
  CGPoint position = layer->position();
  CGSize size = layer->bounds().size;
  CGFloat dx = (0.5 - anchor.x) * size.width;
  CGFloat dy = (0.5 - anchor.y) * size.height;
  layer->setAnchorPoint({0.5, 0.5});
  layer->setPosition({position.x + dx, position.y + dy});
  CATransaction::commit();
}

// The window is looked up before the index is: no such window leaves the
// starting value (1) in result, no such button sets 2.
std::shared_ptr<NSButton> findButton(std::int32_t windowId, std::int32_t index,
                                     std::int32_t &result) {
  auto window = findWindowNumbered(windowId);
  if (!window)
    return nullptr;
  auto button = buttonAt(*window, index);
  if (!button)
    result = kNoSuchButton;
  return button;
}

} // namespace

std::int32_t traffic_lights_apply_button(std::int32_t window_id, std::int32_t button,
                                         double opacity, double translate_x, double translate_y,
                                         double scale) {
  return codeExport(kNoSuchWindow, [=](std::int32_t &result) {
    auto target = findButton(window_id, button, result);
    if (!target)
      return;
    ensureLayer(*target);
    auto layer = target->layer();
    if (!layer) {
      result = kNoSuchButton;
      return;
    }
    CATransaction::begin();
    CATransaction::setDisableActions(true);
    layer->setOpacity(static_cast<float>(opacity));
    // Translating first keeps the translation unscaled.
    CATransform3D moved =
        CATransform3DTranslate(CATransform3DIdentity, translate_x, translate_y, 0);
    layer->setTransform(CATransform3DScale(moved, scale, scale, 1));
    CATransaction::commit();
    result = kDone;
  });
}

std::int32_t traffic_lights_set_button_enabled(std::int32_t window_id, std::int32_t button,
                                               std::int32_t enabled) {
  return codeExport(kNoSuchWindow, [=](std::int32_t &result) {
    auto target = findButton(window_id, button, result);
    if (!target)
      return;
    target->setEnabled(enabled != 0);
    result = kDone;
  });
}
