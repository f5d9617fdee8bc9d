#include "PlatformTest.h"

#include "appkit/NSAppearance.h"
#include "appkit/NSColor.h"

using DynamicColor = PlatformTest;

TEST_F(DynamicColor, TheWindowBackgroundIsLightOrDarkAsTheAppearanceItIsDrawnIn) {
  auto background = NSColor::windowBackgroundColor();
  auto light = background->resolvedCGColor(false);
  auto dark = background->resolvedCGColor(true);
  EXPECT_GT(light->red(), 0.8);
  EXPECT_LT(dark->red(), 0.25);
  EXPECT_EQ(light->alpha(), 1);
  EXPECT_EQ(dark->alpha(), 1);
  // Outside drawing it resolves in the application's appearance.
  EXPECT_EQ(*background->CGColor(), *light);
  platform::testing::setSystemAppearanceDark(true);
  EXPECT_EQ(*background->CGColor(), *dark);
  NSApplication::sharedApplication()->setAppearance(
      NSAppearance::appearanceNamed(platform::NSAppearanceNameAqua));
  EXPECT_EQ(*background->CGColor(), *light);
}

TEST_F(DynamicColor, AFixedColourIsTheSameInEveryAppearance) {
  auto red = NSColor::colorWithSRGBRed(0.9, 0.1, 0.1, 1);
  EXPECT_EQ(red->resolvedCGColor(true), red->resolvedCGColor(false));
}
