#include "PlatformTest.h"
#include "ScreenSampling.h"
#include "appkit/NSColor.h"
#include "appkit/NSScreen.h"
#include "testing/Defaults.h"
#include "windowserver/WindowDrawing.h"
#include "windowserver/WindowServer.h"

using namespace platform::testing;

namespace {

struct CornerCase {
  const char *name;
  NSOperatingSystemVersion system;
  NSWindowStyleMask style;
  // A point 3.5 points in from each edge at the bottom-left corner is past
  // the curve of a 16-point corner, inside that of a 10-point one.
  bool cornerShowsTheDesktop;
};

void PrintTo(const CornerCase &c, std::ostream *os) { *os << c.name; }

class WindowCorners : public PlatformTest, public ::testing::WithParamInterface<CornerCase> {};

} // namespace

TEST_P(WindowCorners, TitledWindowsAreRoundedAtTheirSystemsRadius) {
  auto &c = GetParam();
  setSystemVersion(c.system.majorVersion, c.system.minorVersion, c.system.patchVersion);
  auto window = makeWindow(NSMakeRect(200, 200, 400, 300), c.style);
  window->setHasShadow(false);
  window->setBackgroundColor(NSColor::colorWithSRGBRed(0.2, 0.4, 0.8, 1));
  window->orderFront(nullptr);
  auto image = platform::compositeScreen(*NSScreen::mainScreen());
  NSPoint corner{203.5, 203.5};
  EXPECT_EQ(looksLike(image.pixelAt(corner), desktopAt(corner.y)), c.cornerShowsTheDesktop);
  // Along the edges, between the corners, the window is drawn to its frame.
  for (NSPoint edge : {NSPoint{200.5, 350}, NSPoint{599.5, 350}, NSPoint{400, 200.5}})
    EXPECT_TRUE(looksLike(image.pixelAt(edge), rgb(0.2, 0.4, 0.8))) << edge.x << " " << edge.y;
}

INSTANTIATE_TEST_SUITE_P(
    Systems, WindowCorners,
    ::testing::Values(CornerCase{"Titled26", {26, 0, 0}, kStandardStyle, true},
                      CornerCase{"Titled15", {15, 5, 0}, kStandardStyle, false},
                      CornerCase{"Borderless26", {26, 0, 0}, NSWindowStyleMaskBorderless, false}),
    [](const auto &info) { return std::string(info.param.name); });

using WindowCornerRadius = PlatformTest;

TEST_F(WindowCornerRadius, IsTheSystemsForTitledWindowsOutOfFullScreenAndNoneOtherwise) {
  setSystemVersion(15, 5, 0);
  auto window = makeWindow();
  EXPECT_EQ(platform::windowCornerRadius(*window), kTitledWindowCornerRadius15);
  setSystemVersion(26, 1, 0);
  EXPECT_EQ(platform::windowCornerRadius(*window), kTitledWindowCornerRadius26);
  window->setStyleMask(kStandardStyle | NSWindowStyleMaskFullScreen);
  EXPECT_EQ(platform::windowCornerRadius(*window), 0);
}
