#include "appkit/NSControl.h"

#include "appkit/NSApplication.h"
#include "foundation/NSThread.h"

void NSControl::setEnabled(bool enabled) {
  NS_REQUIRES_MAIN_THREAD("-[NSControl setEnabled:]");
  enabled_ = enabled;
}

void NSButton::mouseDown(const std::shared_ptr<NSEvent> &) {
  if (!isEnabled() || !NSApp)
    return;
  auto keep = self<NSButton>();
  for (;;) {
    auto next =
        NSApp->nextEventMatchingMask(NSEventMaskLeftMouseDragged | NSEventMaskLeftMouseUp,
                                     NSDate::distantFuture(), NSEventTrackingRunLoopMode, true);
    if (!next)
      return;
    if (next->type() != NSEventTypeLeftMouseUp)
      continue;
    NSPoint at = convertPointFromView(next->locationInWindow(), nullptr);
    if (NSPointInRect(at, bounds()) && windowAction_)
      windowAction_();
    return;
  }
}

NS_IMPLEMENT_CLASS(NSControl, NSView, "setEnabled:", "isEnabled");
NS_IMPLEMENT_CLASS(NSButton, NSControl, "mouseDown:");
