#pragma once

#include "foundation/NSOperatingSystemVersion.h"
#include "objc/NSObject.h"

class NSString;

#include <memory>
#include <string>

class NSProcessInfo : public NSObject {
  NS_CLASS(NSProcessInfo, NSObject)

public:
  // One object for the process.
  static std::shared_ptr<NSProcessInfo> processInfo();

  NSOperatingSystemVersion operatingSystemVersion() const { return platform::systemVersion(); }
  // For people, not for parsing: "Version 15.5 (Build 24F1)", the patch left
  // out when 0. The build is the stand-in's own, after the platform's scheme.
  std::shared_ptr<NSString> operatingSystemVersionString() const;
  bool isLowPowerModeEnabled() const;
};

namespace platform {
extern const std::string NSProcessInfoPowerStateDidChangeNotification;
}
