#include "appkit/NSControl.h"

#include "foundation/NSThread.h"

void NSControl::setEnabled(bool enabled) {
  NS_REQUIRES_MAIN_THREAD("-[NSControl setEnabled:]");
  enabled_ = enabled;
}

NS_IMPLEMENT_CLASS(NSControl, NSView) {}
NS_IMPLEMENT_CLASS(NSButton, NSControl) {}
