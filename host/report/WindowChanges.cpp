#include "WindowChanges.h"

#include "ReportFormat.h"
#include "appkit/NSAppearance.h"
#include "appkit/NSWindow.h"

WindowSnapshot snapshotOf(const NSWindow &window) {
  return {window.frame(),
          window.isVisible(),
          !(window.occlusionState() & NSWindowOcclusionStateVisible),
          window.isKeyWindow(),
          window.isMainWindow(),
          window.isMiniaturized(),
          (window.styleMask() & NSWindowStyleMaskFullScreen) != 0,
          window.backingScaleFactor(),
          window.effectiveAppearance() &&
              window.effectiveAppearance()->name() == platform::NSAppearanceNameDarkAqua};
}

namespace {
std::string rect(NSRect r) {
  return format("(%g, %g, %g × %g)", r.origin.x, r.origin.y, r.size.width, r.size.height);
}

const char *yesNo(bool value) { return value ? "yes" : "no"; }
} // namespace

std::string describeChanges(const WindowSnapshot &before, const WindowSnapshot &after) {
  std::string text;
  auto add = [&](const std::string &change) { text += (text.empty() ? "" : ", ") + change; };
  if (before.frame != after.frame)
    add("frame " + rect(before.frame) + " → " + rect(after.frame));
  const std::pair<const char *, bool WindowSnapshot::*> flags[] = {
      {"visible", &WindowSnapshot::visible},
      {"occluded", &WindowSnapshot::occluded},
      {"key", &WindowSnapshot::key},
      {"main", &WindowSnapshot::main},
      {"miniaturized", &WindowSnapshot::miniaturized},
      {"full screen", &WindowSnapshot::fullScreen}};
  for (auto &[name, flag] : flags)
    if (before.*flag != after.*flag)
      add(std::string(name) + " " + yesNo(before.*flag) + " → " + yesNo(after.*flag));
  if (before.backingScale != after.backingScale)
    add(format("backing scale %g → %g", before.backingScale, after.backingScale));
  if (before.dark != after.dark)
    add(std::string("appearance ") + (before.dark ? "dark" : "light") + " → " +
        (after.dark ? "dark" : "light"));
  return text.empty() ? "nothing changed" : text;
}
