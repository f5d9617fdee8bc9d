#include "appkit/NSControl.h"

#include "foundation/NSThread.h"
#include "objc/Methods.h"

void NSControl::setEnabled(bool enabled) {
  NS_REQUIRES_MAIN_THREAD("-[NSControl setEnabled:]");
  enabled_ = enabled;
}

NS_IMPLEMENT_CLASS(NSControl, NSView) {
  using namespace platform;
  method<&NSControl::isEnabled>(cls, "isEnabled");
  method<&NSControl::setEnabled>(cls, "setEnabled:");
}
NS_IMPLEMENT_CLASS(NSButton, NSControl) {}
