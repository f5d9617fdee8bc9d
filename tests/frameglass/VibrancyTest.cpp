#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ViewTrees.h"

#include "appkit/NSColor.h"
#include "appkit/NSVisualEffectView.h"
#include "webkit/WKWebView.h"

using platform::testing::shadowInvalidationCount;

namespace {
constexpr NSAutoresizingMaskOptions kFollowsSize = NSViewWidthSizable | NSViewHeightSizable;

std::shared_ptr<NSVisualEffectView> asBackdrop(const std::shared_ptr<NSView> &view) {
  auto backdrop = objc_cast<NSVisualEffectView>(view);
  if (backdrop && backdrop->identifier() != "VantorVibrancyView")
    return nullptr;
  return backdrop;
}

int backdropCount(const NSView &content) {
  int count = 0;
  for (auto &subview : content.subviews())
    count += asBackdrop(subview) != nullptr;
  return count;
}

void expectBackdropSettings(const NSVisualEffectView &backdrop) {
  EXPECT_EQ(backdrop.material(), NSVisualEffectMaterialMenu);
  EXPECT_EQ(backdrop.blendingMode(), NSVisualEffectBlendingModeBehindWindow);
  EXPECT_EQ(backdrop.state(), NSVisualEffectStateActive);
}

void expectSeeThroughWindow(const NSWindow &window) {
  EXPECT_FALSE(window.isOpaque());
  EXPECT_EQ(*window.backgroundColor()->CGColor(), *NSColor::clearColor()->CGColor());
  EXPECT_TRUE(window.titlebarAppearsTransparent());
  EXPECT_TRUE(window.hasShadow());
}
} // namespace

using Vibrancy = PlatformTest;

TEST_F(Vibrancy, FirstCallPutsTheBackdropBehindTheWebViewFillingTheContentView) {
  auto window = makeWindow();
  window->setHasShadow(false);
  auto content = window->contentView();
  auto webView = addView<WKWebView>(*content, content->bounds());
  EXPECT_TRUE(
      callFromHostThread([&] { return frameglass().enableWindowVibrancy(window->handle()); }));
  ASSERT_EQ(content->subviews().size(), 2u);
  auto backdrop = asBackdrop(content->subviews()[0]);
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(content->subviews()[1], webView);
  EXPECT_EQ(backdrop->frame(), content->bounds());
  EXPECT_EQ(backdrop->autoresizingMask(), kFollowsSize);
  EXPECT_TRUE(backdrop->subviews().empty());
  expectBackdropSettings(*backdrop);
  expectSeeThroughWindow(*window);
  EXPECT_EQ(shadowInvalidationCount(*window), 2) << "now and on the next turn";
}

TEST_F(Vibrancy, OnAnEmptyContentViewTheBackdropIsItsOnlySubview) {
  auto window = makeWindow();
  EXPECT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  ASSERT_EQ(window->contentView()->subviews().size(), 1u);
  EXPECT_NE(asBackdrop(window->contentView()->subviews()[0]), nullptr);
}

TEST_F(Vibrancy, SecondCallReusesTheBackdropWhereItIsAndAppliesItsSettingsAgain) {
  auto window = makeWindow();
  auto content = window->contentView();
  addView<WKWebView>(*content, content->bounds());
  ASSERT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  auto backdrop = asBackdrop(content->subviews()[0]);
  ASSERT_NE(backdrop, nullptr);
  // Something else moved behind it, it was resized and its settings changed.
  content->addSubview(makeView(), NSWindowBelow, nullptr);
  backdrop->setFrame(NSMakeRect(5, 5, 100, 100));
  backdrop->setMaterial(NSVisualEffectMaterialSidebar);
  backdrop->setBlendingMode(NSVisualEffectBlendingModeWithinWindow);
  backdrop->setState(NSVisualEffectStateInactive);

  EXPECT_TRUE(
      callFromHostThread([&] { return frameglass().enableWindowVibrancy(window->handle()); }));
  EXPECT_EQ(backdropCount(*content), 1);
  EXPECT_EQ(content->subviews()[1], backdrop);
  EXPECT_EQ(backdrop->frame(), NSMakeRect(5, 5, 100, 100));
  expectBackdropSettings(*backdrop);
  EXPECT_EQ(shadowInvalidationCount(*window), 4) << "now and on the next turn, each time";
}

TEST_F(Vibrancy, LookAlikesDoNotCountAndStayBehindTheNewBackdropInFront) {
  auto plainViewWithTheTag = makeView();
  plainViewWithTheTag->setIdentifier("VantorVibrancyView");
  auto effectViewWithAnotherTag = makeView<NSVisualEffectView>();
  effectViewWithAnotherTag->setIdentifier("SomethingElse");
  for (const std::shared_ptr<NSView> &lookAlike :
       {plainViewWithTheTag, std::shared_ptr<NSView>(effectViewWithAnotherTag)}) {
    auto window = makeWindow();
    auto content = window->contentView();
    content->addSubview(lookAlike);
    EXPECT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
    ASSERT_EQ(content->subviews().size(), 2u);
    EXPECT_NE(asBackdrop(content->subviews()[0]), nullptr);
    EXPECT_EQ(content->subviews()[1], lookAlike);
  }
}

TEST_F(Vibrancy, ABackdropMovedDeeperIsNotFoundAndANewOneIsMade) {
  auto window = makeWindow();
  auto content = window->contentView();
  ASSERT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  auto old = content->subviews()[0];
  auto holder = addView(*content, content->bounds());
  holder->addSubview(old);
  EXPECT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  EXPECT_EQ(backdropCount(*content), 1);
  EXPECT_NE(content->subviews()[0], old);
  EXPECT_EQ(old->superview(), holder);
}

TEST_F(Vibrancy, WithoutAContentViewTheWindowIsStillMadeSeeThrough) {
  auto window = makeWindow();
  window->setHasShadow(false);
  window->setContentView(nullptr);
  EXPECT_FALSE(
      callFromHostThread([&] { return frameglass().enableWindowVibrancy(window->handle()); }));
  expectSeeThroughWindow(*window);
  EXPECT_EQ(shadowInvalidationCount(*window), 0);
}

TEST_F(Vibrancy, BackdropGrowsWithTheContentViewWithoutAnotherCall) {
  auto window = makeWindow(NSMakeRect(100, 100, 800, 600));
  ASSERT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  window->setFrame(NSMakeRect(100, 100, 1000, 728), true);
  auto content = window->contentView();
  EXPECT_EQ(content->bounds().size, NSMakeSize(1000, 700));
  EXPECT_EQ(content->subviews()[0]->frame(), content->bounds());
}
