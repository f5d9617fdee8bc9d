#include "PlatformTest.h"

#include "appkit/NSAppearance.h"
#include "foundation/NSString.h"
#include "objc/Methods.h"

#include <string>

using platform::sendMessage;
using platform::testing::setSystemAppearanceDark;

extern "C" id const NSAppearanceNameAqua;
extern "C" id const NSAppearanceNameDarkAqua;

namespace {
id classObject(Class cls) { return reinterpret_cast<id>(cls); }
id string(const char *text) {
  return sendMessage<id>(classObject(NSString::classObject()), "stringWithUTF8String:", text);
}
std::string text(id string) { return sendMessage<const char *>(string, "UTF8String"); }
id appearanceNamed(id name) {
  return sendMessage<id>(classObject(NSAppearance::classObject()), "appearanceNamed:", name);
}

std::string nameOf(const std::shared_ptr<NSAppearance> &appearance) {
  return appearance ? appearance->name() : "nil";
}

std::shared_ptr<NSAppearance> named(const char *name) {
  return name ? NSAppearance::appearanceNamed(name) : nullptr;
}

id objectOf(const std::shared_ptr<NSAppearance> &appearance) {
  return appearance ? appearance->objcObject() : nullptr;
}

constexpr const char *kAqua = "NSAppearanceNameAqua";
constexpr const char *kDarkAqua = "NSAppearanceNameDarkAqua";
} // namespace

using Appearance = PlatformTest;

TEST_F(Appearance, IsKnownByThePlatformsTwoNamesAndByNoOther) {
  EXPECT_EQ(text(NSAppearanceNameAqua), kAqua);
  EXPECT_EQ(text(NSAppearanceNameDarkAqua), kDarkAqua);
  for (id name : {NSAppearanceNameAqua, NSAppearanceNameDarkAqua}) {
    id appearance = appearanceNamed(name);
    ASSERT_NE(appearance, nullptr);
    EXPECT_TRUE(sendMessage<bool>(appearance, "isKindOfClass:", NSAppearance::classObject()));
    EXPECT_TRUE(sendMessage<bool>(sendMessage<id>(appearance, "name"), "isEqualToString:", name));
  }
  EXPECT_EQ(appearanceNamed(string("NSAppearanceNameSepia")), nullptr);
  EXPECT_EQ(appearanceNamed(string("")), nullptr);
  EXPECT_EQ(appearanceNamed(nullptr), nullptr);
}

namespace {
struct EffectiveCase {
  const char *name;
  bool systemDark;
  const char *application;
  const char *window;
  const char *applicationEffective;
  const char *windowEffective;
};

void PrintTo(const EffectiveCase &c, std::ostream *os) { *os << c.name; }

// A window without an appearance takes the application's; an application
// without one takes the system's.
const EffectiveCase kEffectiveCases[] = {
    {"AllFollowLightSystem", false, nullptr, nullptr, kAqua, kAqua},
    {"AllFollowDarkSystem", true, nullptr, nullptr, kDarkAqua, kDarkAqua},
    {"WindowOwnOverDarkSystem", true, nullptr, kAqua, kDarkAqua, kAqua},
    {"WindowOwnOverLightSystem", false, nullptr, kDarkAqua, kAqua, kDarkAqua},
    {"WindowFollowsApplication", false, kDarkAqua, nullptr, kDarkAqua, kDarkAqua},
    {"ApplicationOverSystem", true, kAqua, nullptr, kAqua, kAqua},
    {"WindowOverApplication", true, kAqua, kDarkAqua, kAqua, kDarkAqua},
};

class EffectiveAppearance : public PlatformTest,
                            public ::testing::WithParamInterface<EffectiveCase> {};
} // namespace

TEST_P(EffectiveAppearance, IsTheOwnElseTheApplicationsElseTheSystems) {
  const EffectiveCase &c = GetParam();
  auto window = makeWindow();
  auto application = NSApplication::sharedApplication();
  setSystemAppearanceDark(c.systemDark);
  // Through messages, as the libraries set them.
  auto own = named(c.window), applications = named(c.application);
  sendMessage(application->objcObject(), "setAppearance:", objectOf(applications));
  sendMessage(window->objcObject(), "setAppearance:", objectOf(own));
  EXPECT_EQ(nameOf(application->appearance()), c.application ? c.application : "nil");
  EXPECT_EQ(nameOf(window->appearance()), c.window ? c.window : "nil");
  EXPECT_EQ(nameOf(application->effectiveAppearance()), c.applicationEffective);
  EXPECT_EQ(nameOf(window->effectiveAppearance()), c.windowEffective);
  id effective = sendMessage<id>(window->objcObject(), "effectiveAppearance");
  EXPECT_EQ(text(sendMessage<id>(effective, "name")), c.windowEffective);
}

INSTANTIATE_TEST_SUITE_P(Cases, EffectiveAppearance, ::testing::ValuesIn(kEffectiveCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Appearance, AWindowWithoutItsOwnFollowsTheSystemSwitchAsItHappens) {
  auto following = makeWindow();
  auto light = makeWindow();
  light->setAppearance(NSAppearance::appearanceNamed(kAqua));
  setSystemAppearanceDark(true);
  EXPECT_EQ(nameOf(following->effectiveAppearance()), kDarkAqua);
  EXPECT_EQ(nameOf(light->effectiveAppearance()), kAqua);
  setSystemAppearanceDark(false);
  EXPECT_EQ(nameOf(following->effectiveAppearance()), kAqua);
  following->setAppearance(nullptr);
  EXPECT_EQ(following->appearance(), nullptr);
}

TEST_F(Appearance, AResetTurnsTheSystemLightAgain) {
  setSystemAppearanceDark(true);
  platform::testing::reset();
  platform::testing::useManualTime();
  NSApplication::sharedApplication();
  EXPECT_EQ(nameOf(makeWindow()->effectiveAppearance()), kAqua);
}

