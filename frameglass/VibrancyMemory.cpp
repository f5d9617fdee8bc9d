#include "VibrancyMemory.h"

namespace {
// The addresses are the keys of the values the window carries.
constexpr char kOpaqueKey = 0;
constexpr char kBackgroundColorKey = 0;
constexpr char kTitlebarTransparentKey = 0;

id carried(NS::Window *window, const char &key) {
  return objc_getAssociatedObject(window->object(), &key);
}

void carry(NS::Window *window, const char &key, NS::Object *value) {
  objc_setAssociatedObject(window->object(), &key, value ? value->object() : nullptr,
                           OBJC_ASSOCIATION_RETAIN_NONATOMIC);
}
} // namespace

void rememberWindowLook(NS::Window *window) {
  if (carried(window, kOpaqueKey))
    return;
  carry(window, kOpaqueKey, NS::Number::numberWithBool(window->isOpaque()));
  carry(window, kBackgroundColorKey, window->backgroundColor());
  carry(window, kTitlebarTransparentKey,
        NS::Number::numberWithBool(window->titlebarAppearsTransparent()));
}

void restoreWindowLook(NS::Window *window) {
  if (auto *opaque = objc::as<NS::Number>(carried(window, kOpaqueKey))) {
    window->setOpaque(opaque->boolValue());
    window->setBackgroundColor(objc::as<NS::Color>(carried(window, kBackgroundColorKey)));
    window->setTitlebarAppearsTransparent(
        objc::as<NS::Number>(carried(window, kTitlebarTransparentKey))->boolValue());
  } else {
    window->setOpaque(true);
    window->setBackgroundColor(NS::Color::windowBackgroundColor());
    window->setTitlebarAppearsTransparent(false);
  }
  for (const char *key : {&kOpaqueKey, &kBackgroundColorKey, &kTitlebarTransparentKey})
    carry(window, *key, nullptr);
}
