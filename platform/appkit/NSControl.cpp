#include "appkit/NSControl.h"

#include "appkit/NSApplication.h"
#include "appkit/NSWindow.h"
#include "foundation/NSOperatingSystemVersion.h"
#include "objc/Methods.h"

void NSControl::setEnabled(bool enabled) { enabled_ = enabled; }

void NSButton::mouseDown(const std::shared_ptr<NSEvent> &) {
  if (!isEnabled() || !platform::NSApp)
    return;
  auto keep = self<NSButton>();
  for (;;) {
    auto next = platform::nextTrackedMouseEvent();
    if (!next)
      return;
    if (next->type() != NSEventTypeLeftMouseUp)
      continue;
    NSPoint at = convertPointFromView(next->locationInWindow(), nullptr);
    if (NSPointInRect(at, bounds()) && windowAction_)
      windowAction_(next->modifierFlags());
    return;
  }
}

void NSButton::setHidden(bool hidden) {
  bool changed = hidden != isHidden();
  NSView::setHidden(hidden);
  if (!changed || !windowAction_ || platform::systemVersion().majorVersion < 26)
    return;
  if (auto w = window())
    if (auto frameView = w->rootView())
      frameView->setNeedsLayout(true);
}

NS_IMPLEMENT_CLASS(NSControl, NSView) {
  using namespace platform;
  method<&NSControl::isEnabled>(cls, "isEnabled");
  method<&NSControl::setEnabled>(cls, "setEnabled:");
}
NS_IMPLEMENT_CLASS(NSButton, NSControl) {
  platform::method<&NSButton::mouseDown>(cls, "mouseDown:");
  platform::method<&NSButton::setHidden>(cls, "setHidden:");
}
