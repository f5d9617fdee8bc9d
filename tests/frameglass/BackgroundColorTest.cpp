#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ViewTrees.h"

#include "appkit/NSVisualEffectView.h"
#include "quartzcore/CALayer.h"

namespace {
std::shared_ptr<NSView> backdropOf(const NSWindow &window) {
  return window.contentView()->subviews().front();
}

struct Colour {
  double red, green, blue, alpha;
};

void expectLayerColour(const CALayer &layer, Colour c) {
  ASSERT_NE(layer.backgroundColor(), nullptr);
  EXPECT_EQ(layer.backgroundColor()->components,
            (std::array<double, 4>{c.red, c.green, c.blue, c.alpha}));
}

bool setColour(NSWindow &window, Colour c) {
  return frameglass().setWindowBackgroundColor(window.handle(), c.red, c.green, c.blue, c.alpha);
}
} // namespace

using BackgroundColor = PlatformTest;

TEST_F(BackgroundColor, WithoutTheBackdropNothingIsCreated) {
  auto window = makeWindow();
  addView(*window->contentView());
  EXPECT_FALSE(callFromHostThread([&] { return setColour(*window, {0.1, 0.2, 0.3, 0.4}); }));
  EXPECT_EQ(window->contentView()->subviews().size(), 1u);
  EXPECT_TRUE(window->contentView()->subviews()[0]->subviews().empty());
  window->setContentView(nullptr);
  EXPECT_FALSE(setColour(*window, {0.1, 0.2, 0.3, 0.4}));
}

class TintColours : public PlatformTest, public ::testing::WithParamInterface<Colour> {};

TEST_P(TintColours, FirstCallMakesTheTintInsideTheBackdropAndLaterCallsRecolourIt) {
  auto window = makeWindow();
  ASSERT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  EXPECT_TRUE(callFromHostThread([&] { return setColour(*window, GetParam()); }));
  auto backdrop = backdropOf(*window);
  ASSERT_EQ(backdrop->subviews().size(), 1u);
  auto tint = backdrop->subviews()[0];
  EXPECT_FALSE(tint->isKindOfClass(NSVisualEffectView::classObject()));
  EXPECT_EQ(tint->identifier(), "VantorTintView");
  EXPECT_EQ(tint->frame(), backdrop->bounds());
  EXPECT_EQ(tint->autoresizingMask(), NSViewWidthSizable | NSViewHeightSizable);
  EXPECT_TRUE(tint->wantsLayer());
  ASSERT_NE(tint->layer(), nullptr);
  expectLayerColour(*tint->layer(), GetParam());
  EXPECT_EQ(tint->layer()->opacity(), 1.0f);

  EXPECT_TRUE(setColour(*window, {0.9, 0.8, 0.7, 0}));
  ASSERT_EQ(backdrop->subviews().size(), 1u);
  EXPECT_EQ(backdrop->subviews()[0], tint);
  expectLayerColour(*tint->layer(), {0.9, 0.8, 0.7, 0});
}

INSTANTIATE_TEST_SUITE_P(Colours, TintColours,
                         ::testing::Values(Colour{0.1, 0.2, 0.3, 0.4}, Colour{0, 0, 0, 0},
                                           Colour{1.5, -0.2, 2, 1}, Colour{0.5, 0.5, 0.5, -1}));

// In a window the tagged view has the backing layer every view there has;
// the library colours it without asking for a layer of its own.
TEST_F(BackgroundColor, AnyViewTaggedAsTheTintIsUsedAsItIs) {
  auto window = makeWindow();
  ASSERT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  auto backdrop = backdropOf(*window);
  addView(*backdrop);
  auto tagged = addView<NSVisualEffectView>(*backdrop, NSMakeRect(1, 2, 3, 4));
  tagged->setIdentifier("VantorTintView");
  EXPECT_TRUE(setColour(*window, {0.1, 0.2, 0.3, 0.4}));
  EXPECT_EQ(backdrop->subviews().size(), 2u);
  EXPECT_FALSE(tagged->wantsLayer());
  ASSERT_NE(tagged->layer(), nullptr);
  expectLayerColour(*tagged->layer(), {0.1, 0.2, 0.3, 0.4});
  EXPECT_EQ(tagged->frame(), NSMakeRect(1, 2, 3, 4));
}

TEST_F(BackgroundColor, ATintMovedDeeperIsNotFoundAndANewOneIsMade) {
  auto window = makeWindow();
  ASSERT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  ASSERT_TRUE(setColour(*window, {0.1, 0.2, 0.3, 0.4}));
  auto backdrop = backdropOf(*window);
  auto old = backdrop->subviews().at(0);
  auto holder = addView(*backdrop, backdrop->bounds());
  holder->addSubview(old);
  EXPECT_TRUE(callFromHostThread([&] { return setColour(*window, {0.9, 0.8, 0.7, 0.6}); }));
  ASSERT_EQ(backdrop->subviews().size(), 2u);
  auto tint = backdrop->subviews()[1];
  EXPECT_NE(tint, old);
  EXPECT_EQ(tint->identifier(), "VantorTintView");
  expectLayerColour(*tint->layer(), {0.9, 0.8, 0.7, 0.6});
  EXPECT_EQ(old->superview(), holder);
  expectLayerColour(*old->layer(), {0.1, 0.2, 0.3, 0.4});
}

TEST_F(BackgroundColor, TintGrowsWithTheWindowWithoutAnotherCall) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  ASSERT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  ASSERT_TRUE(setColour(*window, {0.1, 0.2, 0.3, 0.4}));
  window->setFrame(NSMakeRect(100, 100, 900, 528), true);
  auto tint = backdropOf(*window)->subviews()[0];
  EXPECT_EQ(tint->frame(), NSMakeRect(0, 0, 900, 500));
  EXPECT_EQ(tint->layer()->bounds().size, NSMakeSize(900, 500));
}
