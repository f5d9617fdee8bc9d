#include "foundation/NSProcessInfo.h"

#include "ProcessState.h"
#include "foundation/NSString.h"
#include "objc/Methods.h"

#include <algorithm>
#include <mutex>
#include <shared_mutex>
#include <sstream>
#include <string>

std::shared_ptr<NSProcessInfo> NSProcessInfo::processInfo() {
  // Made once and kept for the process, as the platform's is.
  static auto *const info = new std::shared_ptr<NSProcessInfo>(alloc<NSProcessInfo>());
  return *info;
}

std::shared_ptr<NSString> NSProcessInfo::operatingSystemVersionString() const {
  NSOperatingSystemVersion v = operatingSystemVersion();
  // Darwin's major number: 20 for macOS 11 up to 24 for 15, 25 for 26.
  NSInteger darwin = v.majorVersion >= 26 ? v.majorVersion - 1 : v.majorVersion + 9;
  char update = static_cast<char>('A' + std::clamp<NSInteger>(v.minorVersion, 0, 25));
  std::ostringstream text;
  text << "Version " << v.majorVersion << '.' << v.minorVersion;
  if (v.patchVersion != 0)
    text << '.' << v.patchVersion;
  text << " (Build " << darwin << update << "1)";
  return NSString::stringWithUTF8String(text.str().c_str());
}

bool NSProcessInfo::isLowPowerModeEnabled() const {
  return platform::state().settings.lowPowerMode;
}

const std::string platform::NSProcessInfoPowerStateDidChangeNotification =
    "NSProcessInfoPowerStateDidChangeNotification";

extern "C" {
extern id const NSProcessInfoPowerStateDidChangeNotification;
id const NSProcessInfoPowerStateDidChangeNotification =
    platform::constantString(platform::NSProcessInfoPowerStateDidChangeNotification);
}

// Class lookups hide the classes newer than the system, so the version is
// kept with the class registry, under its lock.
NSOperatingSystemVersion platform::systemVersion() {
  auto &classes = state().classes;
  std::shared_lock lock(classes.mutex);
  return classes.systemVersion;
}

void platform::testing::setSystemVersion(NSInteger major, NSInteger minor, NSInteger patch) {
  auto &classes = state().classes;
  std::unique_lock lock(classes.mutex);
  classes.systemVersion = {major, minor, patch};
}

NS_IMPLEMENT_CLASS(NSProcessInfo, NSObject) {
  using namespace platform;
  classMethod<&NSProcessInfo::processInfo>(cls, "processInfo");
  method<&NSProcessInfo::operatingSystemVersion>(cls, "operatingSystemVersion");
  method<&NSProcessInfo::operatingSystemVersionString>(cls, "operatingSystemVersionString");
  method<&NSProcessInfo::isLowPowerModeEnabled>(cls, "isLowPowerModeEnabled");
}
