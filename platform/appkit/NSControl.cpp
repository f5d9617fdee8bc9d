#include "appkit/NSControl.h"

#include "objc/Methods.h"

void NSControl::setEnabled(bool enabled) { enabled_ = enabled; }

NS_IMPLEMENT_CLASS(NSControl, NSView) {
  using namespace platform;
  method<&NSControl::isEnabled>(cls, "isEnabled");
  method<&NSControl::setEnabled>(cls, "setEnabled:");
}
NS_IMPLEMENT_CLASS(NSButton, NSControl) {}
