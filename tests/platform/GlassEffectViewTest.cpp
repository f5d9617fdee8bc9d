#include "PlatformTest.h"

#include "appkit/NSGlassEffectView.h"

namespace {
template <class View = NSView> std::shared_ptr<View> makeView(NSRect frame = NSZeroRect) {
  auto view = alloc<View>();
  view->initWithFrame(frame);
  return view;
}
} // namespace

using GlassEffectView = PlatformTest;

TEST_F(GlassEffectView, StartsRegularWithoutTintOrCornersAndKeepsWhatIsSet) {
  auto glass = makeView<NSGlassEffectView>(NSMakeRect(0, 0, 40, 30));
  EXPECT_TRUE(glass->isKindOfClass(NSView::classObject()));
  EXPECT_EQ(glass->style(), NSGlassEffectViewStyleRegular);
  EXPECT_EQ(glass->cornerRadius(), 0);
  EXPECT_EQ(glass->tintColor(), nullptr);
  EXPECT_EQ(glass->contentView(), nullptr);
  auto tint = NSColor::colorWithSRGBRed(0.1, 0.2, 0.3, 0.4);
  glass->setStyle(NSGlassEffectViewStyleClear);
  glass->setCornerRadius(12);
  glass->setTintColor(tint);
  EXPECT_EQ(glass->style(), 1);
  EXPECT_EQ(glass->cornerRadius(), 12);
  EXPECT_EQ(glass->tintColor(), tint);
}

TEST_F(GlassEffectView, EmbedsItsContentViewFillingItAndReplacesIt) {
  auto glass = makeView<NSGlassEffectView>(NSMakeRect(5, 5, 40, 30));
  auto first = makeView(NSMakeRect(1, 2, 3, 4));
  glass->setContentView(first);
  EXPECT_EQ(first->superview(), glass);
  EXPECT_EQ(first->frame(), NSMakeRect(0, 0, 40, 30));
  glass->setFrameSize({80, 60});
  EXPECT_EQ(first->frame(), NSMakeRect(0, 0, 80, 60));
  auto second = makeView();
  glass->setContentView(second);
  EXPECT_EQ(first->superview(), nullptr);
  EXPECT_EQ(glass->subviews(), std::vector<std::shared_ptr<NSView>>{second});
  glass->setContentView(nullptr);
  EXPECT_TRUE(glass->subviews().empty());
}

TEST_F(GlassEffectView, TheContainerKeepsItsSpacingAndEmbedsItsContent) {
  auto container = makeView<NSGlassEffectContainerView>(NSMakeRect(0, 0, 100, 50));
  EXPECT_EQ(container->spacing(), 0);
  container->setSpacing(8);
  EXPECT_EQ(container->spacing(), 8);
  auto content = makeView();
  container->setContentView(content);
  EXPECT_EQ(container->contentView(), content);
  EXPECT_EQ(content->frame(), container->bounds());
}
