#include "VibrancyMemory.h"

namespace {
// The window carries the values under these selectors, the same for every
// copy of the library in the process, so one copy restores what another
// remembered.
const void *opaqueKey() { return sel_registerName("VantorRememberedOpaque"); }
const void *backgroundColorKey() { return sel_registerName("VantorRememberedBackgroundColor"); }
const void *titlebarTransparentKey() {
  return sel_registerName("VantorRememberedTitlebarTransparent");
}

id carried(NS::Window *window, const void *key) {
  return objc_getAssociatedObject(window->object(), key);
}

void carry(NS::Window *window, const void *key, NS::Object *value) {
  objc_setAssociatedObject(window->object(), key, value ? value->object() : nullptr,
                           OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}
} // namespace

void rememberWindowLook(NS::Window *window) {
  if (carried(window, opaqueKey()))
    return;
  carry(window, opaqueKey(), NS::Number::numberWithBool(window->isOpaque()));
  carry(window, backgroundColorKey(), window->backgroundColor());
  carry(window, titlebarTransparentKey(),
        NS::Number::numberWithBool(window->titlebarAppearsTransparent()));
}

void restoreWindowLook(NS::Window *window) {
  if (auto *opaque = objc::as<NS::Number>(carried(window, opaqueKey()))) {
    window->setOpaque(opaque->boolValue());
    window->setBackgroundColor(objc::as<NS::Color>(carried(window, backgroundColorKey())));
    window->setTitlebarAppearsTransparent(
        objc::as<NS::Number>(carried(window, titlebarTransparentKey()))->boolValue());
  } else {
    window->setOpaque(true);
    window->setBackgroundColor(NS::Color::windowBackgroundColor());
    window->setTitlebarAppearsTransparent(false);
  }
  for (const void *key : {opaqueKey(), backgroundColorKey(), titlebarTransparentKey()})
    carry(window, key, nullptr);
}

NS::Color *rememberedBackgroundColor(NS::Window *window) {
  if (carried(window, opaqueKey()))
    return objc::as<NS::Color>(carried(window, backgroundColorKey()));
  return NS::Color::windowBackgroundColor();
}
