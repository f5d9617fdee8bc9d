#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ViewTrees.h"

#include "appkit/NSAppearance.h"

#include <climits>
#include <cstdint>
#include <string>

using platform::testing::setSystemAppearanceDark;

namespace {

constexpr const char *kAqua = "NSAppearanceNameAqua";
constexpr const char *kDarkAqua = "NSAppearanceNameDarkAqua";

std::string nameOf(const std::shared_ptr<NSAppearance> &appearance) {
  return appearance ? appearance->name() : "nil";
}

bool setAppearance(NSWindow &window, std::int32_t appearance) {
  return frameglass().setWindowAppearance(window.handle(), appearance);
}

struct AppearanceCase {
  const char *name;
  std::int32_t appearance;
  // The window's own appearance, then its effective one under a light and
  // under a dark system.
  const char *own, *underLight, *underDark;
};

void PrintTo(const AppearanceCase &c, std::ostream *os) { *os << c.name; }

const AppearanceCase kAppearanceCases[] = {
    {"FollowSystem", 0, "nil", kAqua, kDarkAqua},
    {"Light", 1, kAqua, kAqua, kAqua},
    {"Dark", 2, kDarkAqua, kDarkAqua, kDarkAqua},
};

class WindowAppearance : public PlatformTest,
                         public ::testing::WithParamInterface<AppearanceCase> {};

} // namespace

TEST_P(WindowAppearance, IsSetFromTheHostAndTheMainThreadAndResolvesAgainstTheSystem) {
  const AppearanceCase &c = GetParam();
  auto window = makeWindow();
  // Start from the appearance that differs most from the case's.
  window->setAppearance(NSAppearance::appearanceNamed(c.appearance == 2 ? kAqua : kDarkAqua));
  EXPECT_TRUE(callFromHostThread([&] { return setAppearance(*window, c.appearance); }));
  EXPECT_EQ(nameOf(window->appearance()), c.own);
  EXPECT_EQ(nameOf(window->effectiveAppearance()), c.underLight);
  setSystemAppearanceDark(true);
  EXPECT_EQ(nameOf(window->effectiveAppearance()), c.underDark);

  window->setAppearance(NSAppearance::appearanceNamed(c.appearance == 2 ? kAqua : kDarkAqua));
  EXPECT_TRUE(setAppearance(*window, c.appearance));
  EXPECT_EQ(nameOf(window->appearance()), c.own);
  setSystemAppearanceDark(false);
  EXPECT_EQ(nameOf(window->effectiveAppearance()), c.underLight);
}

INSTANTIATE_TEST_SUITE_P(Values, WindowAppearance, ::testing::ValuesIn(kAppearanceCases),
                         [](const auto &info) { return std::string(info.param.name); });

using SetWindowAppearance = PlatformTest;

TEST_F(SetWindowAppearance, FollowingTheSystemMeansFollowingTheApplicationsAppearance) {
  auto window = makeWindow();
  ASSERT_TRUE(setAppearance(*window, 2));
  NSApplication::sharedApplication()->setAppearance(NSAppearance::appearanceNamed(kDarkAqua));
  ASSERT_TRUE(callFromHostThread([&] { return setAppearance(*window, 0); }));
  EXPECT_EQ(window->appearance(), nullptr);
  EXPECT_EQ(nameOf(window->effectiveAppearance()), kDarkAqua);
}

TEST_F(SetWindowAppearance, OtherValuesGiveFalseAndLeaveTheAppearance) {
  auto window = makeWindow();
  auto following = makeWindow();
  ASSERT_TRUE(setAppearance(*window, 2));
  for (std::int32_t value : {3, -1, 4, 255, INT32_MAX, INT32_MIN}) {
    SCOPED_TRACE(value);
    EXPECT_FALSE(callFromHostThread([&] { return setAppearance(*window, value); }));
    EXPECT_FALSE(setAppearance(*window, value));
    EXPECT_FALSE(setAppearance(*following, value));
    EXPECT_EQ(nameOf(window->appearance()), kDarkAqua);
    EXPECT_EQ(following->appearance(), nullptr);
  }
}

TEST_F(SetWindowAppearance, NoWindowGivesFalse) {
  auto view = makeView();
  for (void *handle : {static_cast<void *>(nullptr), view->handle()})
    for (std::int32_t value : {0, 1, 2}) {
      EXPECT_FALSE(
          callFromHostThread([&] { return frameglass().setWindowAppearance(handle, value); }));
      EXPECT_FALSE(frameglass().setWindowAppearance(handle, value));
    }
}
