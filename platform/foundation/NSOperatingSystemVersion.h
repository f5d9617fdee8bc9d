#pragma once

#include "foundation/CGGeometry.h"

struct NSOperatingSystemVersion {
  NSInteger majorVersion;
  NSInteger minorVersion;
  NSInteger patchVersion;
};

namespace platform {
inline bool isAtLeast(const NSOperatingSystemVersion &version,
                      const NSOperatingSystemVersion &other) {
  if (version.majorVersion != other.majorVersion)
    return version.majorVersion > other.majorVersion;
  if (version.minorVersion != other.minorVersion)
    return version.minorVersion > other.minorVersion;
  return version.patchVersion >= other.patchVersion;
}

// The version of the system the process runs on, a stand-in setting
// (platform::testing::setSystemVersion). Any thread.
NSOperatingSystemVersion systemVersion();
} // namespace platform
