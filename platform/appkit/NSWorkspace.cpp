#include "appkit/NSWorkspace.h"

#include "ProcessState.h"
#include "foundation/NSString.h"
#include "objc/Methods.h"

const std::string platform::NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification =
    "NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification";

extern "C" {
extern id const NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification;
id const NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification =
    platform::constantString(platform::NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification);
}

std::shared_ptr<NSWorkspace> NSWorkspace::sharedWorkspace() {
  // Made once and kept for the process, as the platform's is.
  static auto *const workspace = new std::shared_ptr<NSWorkspace>(alloc<NSWorkspace>());
  return *workspace;
}

std::shared_ptr<NSNotificationCenter> NSWorkspace::notificationCenter() const {
  auto &center = platform::state().settings.workspaceCenter;
  if (!center)
    center = alloc<NSNotificationCenter>();
  return center;
}

bool NSWorkspace::accessibilityDisplayShouldReduceMotion() const {
  return platform::state().settings.reduceMotion;
}

NS_IMPLEMENT_CLASS(NSWorkspace, NSObject) {
  using namespace platform;
  classMethod<&NSWorkspace::sharedWorkspace>(cls, "sharedWorkspace");
  method<&NSWorkspace::notificationCenter>(cls, "notificationCenter");
  method<&NSWorkspace::accessibilityDisplayShouldReduceMotion>(
      cls, "accessibilityDisplayShouldReduceMotion");
}
