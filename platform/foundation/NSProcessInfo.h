#pragma once

#include "foundation/NSOperatingSystemVersion.h"
#include "objc/NSObject.h"

#include <memory>
#include <string>

class NSProcessInfo : public NSObject {
  NS_CLASS(NSProcessInfo, NSObject)

public:
  // One object for the process.
  static std::shared_ptr<NSProcessInfo> processInfo();

  NSOperatingSystemVersion operatingSystemVersion() const { return platform::systemVersion(); }
  bool isLowPowerModeEnabled() const;
};

namespace platform {
extern const std::string NSProcessInfoPowerStateDidChangeNotification;
}
