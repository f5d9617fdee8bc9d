#include "PlatformTest.h"

#include "appkit/NSVisualEffectView.h"

using VisualEffectView = PlatformTest;

TEST_F(VisualEffectView, StartsWithThePlatformsDefaultsAndKeepsWhatIsSet) {
  EXPECT_EQ(NSClassFromString("NSVisualEffectView"), NSVisualEffectView::classObject());
  auto view = alloc<NSVisualEffectView>();
  view->initWithFrame(NSMakeRect(0, 0, 10, 10));
  EXPECT_TRUE(view->isKindOfClass(NSView::classObject()));
  EXPECT_EQ(view->material(), NSVisualEffectMaterialAppearanceBased);
  EXPECT_EQ(view->blendingMode(), NSVisualEffectBlendingModeBehindWindow);
  EXPECT_EQ(view->state(), NSVisualEffectStateFollowsWindowActiveState);
  view->setMaterial(NSVisualEffectMaterialMenu);
  view->setBlendingMode(NSVisualEffectBlendingModeWithinWindow);
  view->setState(NSVisualEffectStateActive);
  EXPECT_EQ(view->material(), 5);
  EXPECT_EQ(view->blendingMode(), 1);
  EXPECT_EQ(view->state(), 1);
}
