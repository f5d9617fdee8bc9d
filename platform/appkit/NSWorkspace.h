#pragma once

#include "foundation/NSNotificationCenter.h"
#include "objc/NSObject.h"

#include <memory>
#include <string>

namespace platform {
extern const std::string NSWorkspaceAccessibilityDisplayOptionsDidChangeNotification;
}

// The user's workspace: its accessibility display options, and a
// notification centre of its own that tells of their changes.
class NSWorkspace : public NSObject {
  NS_CLASS(NSWorkspace, NSObject)

public:
  static std::shared_ptr<NSWorkspace> sharedWorkspace();

  std::shared_ptr<NSNotificationCenter> notificationCenter() const;
  // Reduce Motion, off until a test sets it (platform::testing::setReduceMotion).
  bool accessibilityDisplayShouldReduceMotion() const;
};
