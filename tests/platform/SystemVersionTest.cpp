#include "PlatformTest.h"

#include "appkit/NSGlassEffectView.h"
#include "appkit/NSVisualEffectView.h"
#include "foundation/NSProcessInfo.h"
#include "foundation/NSString.h"
#include "objc/Methods.h"

using platform::sendMessage;
using platform::testing::setSystemVersion;

extern "C" Class NSClassFromString(id aClassName);

namespace {
NSOperatingSystemVersion reported() {
  return sendMessage<NSOperatingSystemVersion>(NSProcessInfo::processInfo()->objcObject(),
                                               "operatingSystemVersion");
}

// Through the platform's C function, as the libraries look a class up.
Class lookedUp(const char *name) {
  return NSClassFromString(NSString::stringWithUTF8String(name)->objcObject());
}

struct VersionCase {
  const char *name;
  std::int64_t major, minor, patch;
  bool hasGlass;
};

void PrintTo(const VersionCase &c, std::ostream *os) { *os << c.name; }

const VersionCase kVersions[] = {
    {"Sequoia", 15, 5, 0, false}, {"LastBeforeGlass", 25, 99, 9, false},
    {"Tahoe", 26, 0, 0, true},    {"TahoeUpdate", 26, 1, 2, true},
    {"Later", 27, 0, 0, true},
};

using SystemVersionSetting = PlatformTest;

class SystemVersion : public PlatformTest, public ::testing::WithParamInterface<VersionCase> {};
} // namespace

TEST_F(SystemVersionSetting, TheSystemIsMacOS26UntilATestSaysOtherwise) {
  NSOperatingSystemVersion version = reported();
  EXPECT_EQ(version.majorVersion, 26);
  EXPECT_EQ(version.minorVersion, 0);
  EXPECT_EQ(version.patchVersion, 0);
  EXPECT_EQ(NSProcessInfo::processInfo(), NSProcessInfo::processInfo());
  setSystemVersion(15, 5);
  platform::testing::reset();
  EXPECT_EQ(reported().majorVersion, 26);
  EXPECT_EQ(lookedUp("NSGlassEffectView"), NSGlassEffectView::classObject());
}

TEST_P(SystemVersion, IsReportedAndDecidesWhetherTheGlassClassesExist) {
  const VersionCase &c = GetParam();
  setSystemVersion(c.major, c.minor, c.patch);
  NSOperatingSystemVersion version = reported();
  EXPECT_EQ(version.majorVersion, c.major);
  EXPECT_EQ(version.minorVersion, c.minor);
  EXPECT_EQ(version.patchVersion, c.patch);
  for (const char *name : {"NSGlassEffectView", "NSGlassEffectContainerView"}) {
    EXPECT_EQ(lookedUp(name) != nullptr, c.hasGlass) << name;
    EXPECT_EQ(objc_getClass(name) != nullptr, c.hasGlass) << name;
  }
  // What every system has is there on each.
  EXPECT_EQ(lookedUp("NSVisualEffectView"), NSVisualEffectView::classObject());
  EXPECT_EQ(lookedUp("NSNoSuchView"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, SystemVersion, ::testing::ValuesIn(kVersions),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(SystemVersionSetting, IsToldAsTextTheWayTheSystemTellsIt) {
  struct {
    std::int64_t major, minor, patch;
    const char *text;
  } const cases[] = {{26, 0, 0, "Version 26.0 (Build 25A1)"},
                     {15, 5, 0, "Version 15.5 (Build 24F1)"},
                     {14, 2, 1, "Version 14.2.1 (Build 23C1)"}};
  for (const auto &c : cases) {
    setSystemVersion(c.major, c.minor, c.patch);
    id text =
        sendMessage<id>(NSProcessInfo::processInfo()->objcObject(), "operatingSystemVersionString");
    EXPECT_STREQ(sendMessage<const char *>(text, "UTF8String"), c.text);
  }
}

TEST_F(SystemVersionSetting, ClassFromStringTakesOnlyAString) {
  EXPECT_EQ(NSClassFromString(nullptr), nullptr);
  EXPECT_EQ(NSClassFromString(NSProcessInfo::processInfo()->objcObject()), nullptr);
}
