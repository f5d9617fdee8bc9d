#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ViewTrees.h"

#include "appkit/NSColor.h"
#include "appkit/NSVisualEffectView.h"
#include "webkit/WKWebView.h"

using platform::testing::shadowInvalidationCount;

namespace {

struct Look {
  bool opaque;
  std::shared_ptr<NSColor> background;
  bool titlebarTransparent;
};

Look lookOf(const NSWindow &window) {
  return {window.isOpaque(), window.backgroundColor(), window.titlebarAppearsTransparent()};
}

void give(NSWindow &window, const Look &look) {
  window.setOpaque(look.opaque);
  window.setBackgroundColor(look.background);
  window.setTitlebarAppearsTransparent(look.titlebarTransparent);
}

// The same colour object, so a dynamic system colour stays one.
void expectLook(const NSWindow &window, const Look &look) {
  EXPECT_EQ(window.isOpaque(), look.opaque);
  EXPECT_EQ(window.backgroundColor(), look.background);
  EXPECT_EQ(window.titlebarAppearsTransparent(), look.titlebarTransparent);
}

void expectTitledDefaults(const NSWindow &window) {
  EXPECT_TRUE(window.isOpaque());
  EXPECT_EQ(*window.backgroundColor()->CGColor(), *NSColor::windowBackgroundColor()->CGColor());
  EXPECT_FALSE(window.titlebarAppearsTransparent());
}

void expectSeeThrough(const NSWindow &window) {
  EXPECT_FALSE(window.isOpaque());
  EXPECT_EQ(*window.backgroundColor()->CGColor(), *NSColor::clearColor()->CGColor());
  EXPECT_TRUE(window.titlebarAppearsTransparent());
}

bool enable(NSWindow &window) {
  return callFromHostThread([&] { return frameglass().enableWindowVibrancy(window.handle()); });
}

bool disable(NSWindow &window) {
  return callFromHostThread([&] { return frameglass().disableWindowVibrancy(window.handle()); });
}

struct LookCase {
  const char *name;
  bool opaque;
  double red, green, blue, alpha;
  bool titlebarTransparent;
};

void PrintTo(const LookCase &c, std::ostream *os) { *os << c.name; }

const LookCase kLooksBefore[] = {
    {"OpaqueRed", true, 0.8, 0.1, 0.1, 1, false},
    {"SeeThroughBlue", false, 0.1, 0.2, 0.9, 0.5, true},
    {"OpaqueTransparentTitleBar", true, 0.3, 0.3, 0.3, 1, true},
};

class LookBeforeVibrancy : public PlatformTest, public ::testing::WithParamInterface<LookCase> {
protected:
  std::shared_ptr<NSWindow> windowWithWebView() {
    auto window = makeWindow();
    auto content = window->contentView();
    webView_ = addView<WKWebView>(*content, content->bounds());
    return window;
  }
  // The look the window has before its first vibrancy.
  Look giveTheCasesLook(NSWindow &window) {
    const LookCase &c = GetParam();
    Look look{c.opaque, NSColor::colorWithSRGBRed(c.red, c.green, c.blue, c.alpha),
              c.titlebarTransparent};
    give(window, look);
    return look;
  }
  std::shared_ptr<WKWebView> webView_;
};

} // namespace

TEST_P(LookBeforeVibrancy, ComesBackWithTheBackdropAndTintTakenOut) {
  auto window = windowWithWebView();
  Look before = giveTheCasesLook(*window);
  ASSERT_TRUE(enable(*window));
  auto backdrop = window->contentView()->subviews().front();
  ASSERT_TRUE(frameglass().setWindowBackgroundColor(window->handle(), 0.1, 0.2, 0.3, 0.4));
  ASSERT_TRUE(frameglass().setWindowVibrancyMaterial(window->handle(), 7, 2));
  auto tint = backdrop->subviews().front();
  // A second enabling keeps what was remembered at the first.
  ASSERT_TRUE(enable(*window));
  int shadows = shadowInvalidationCount(*window);

  EXPECT_TRUE(disable(*window));
  EXPECT_EQ(window->contentView()->subviews(), std::vector<std::shared_ptr<NSView>>{webView_});
  EXPECT_EQ(backdrop->superview(), nullptr);
  EXPECT_EQ(backdrop->window(), nullptr);
  EXPECT_EQ(tint->window(), nullptr);
  expectLook(*window, before);
  platform::testing::runUntilIdle();
  EXPECT_EQ(shadowInvalidationCount(*window), shadows + 2) << "now and on the next turn";
}

TEST_P(LookBeforeVibrancy, EnablingAfterwardsWorksAsTheFirstTimeAndIsUndoneAgain) {
  auto window = windowWithWebView();
  Look before = giveTheCasesLook(*window);
  ASSERT_TRUE(enable(*window));
  auto first = window->contentView()->subviews().front();
  ASSERT_TRUE(frameglass().setWindowBackgroundColor(window->handle(), 0.1, 0.2, 0.3, 0.4));
  ASSERT_TRUE(frameglass().setWindowVibrancyMaterial(window->handle(), 13, 2));
  ASSERT_TRUE(disable(*window));

  // On the main thread this time.
  EXPECT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  auto content = window->contentView();
  ASSERT_EQ(content->subviews().size(), 2u);
  auto again = objc_cast<NSVisualEffectView>(content->subviews()[0]);
  ASSERT_NE(again, nullptr);
  EXPECT_NE(again, first);
  EXPECT_EQ(again->identifier(), "VantorVibrancyView");
  EXPECT_EQ(again->frame(), content->bounds());
  EXPECT_EQ(again->material(), NSVisualEffectMaterialMenu);
  EXPECT_EQ(again->state(), NSVisualEffectStateActive);
  EXPECT_TRUE(again->subviews().empty());
  EXPECT_EQ(content->subviews()[1], webView_);
  expectSeeThrough(*window);

  EXPECT_TRUE(frameglass().disableWindowVibrancy(window->handle()));
  expectLook(*window, before);
  EXPECT_EQ(content->subviews().size(), 1u);
}

// What a removal gives back is forgotten with it: the host's own later look
// is what the next backdrop remembers.
TEST_P(LookBeforeVibrancy, ALookSetAfterARemovalIsTheOneTheNextRemovalGivesBack) {
  auto window = windowWithWebView();
  giveTheCasesLook(*window);
  ASSERT_TRUE(enable(*window));
  ASSERT_TRUE(disable(*window));
  Look later{!GetParam().opaque, NSColor::colorWithSRGBRed(0.5, 0.6, 0.7, 0.8),
             !GetParam().titlebarTransparent};
  give(*window, later);
  ASSERT_TRUE(enable(*window));
  expectSeeThrough(*window);
  EXPECT_TRUE(disable(*window));
  expectLook(*window, later);
}

INSTANTIATE_TEST_SUITE_P(Looks, LookBeforeVibrancy, ::testing::ValuesIn(kLooksBefore),
                         [](const auto &info) { return std::string(info.param.name); });

using VibrancyRemoval = PlatformTest;

TEST_F(VibrancyRemoval, ANewWindowGetsItsOwnLookBack) {
  auto window = makeWindow();
  Look before = lookOf(*window);
  ASSERT_TRUE(enable(*window));
  EXPECT_TRUE(disable(*window));
  expectLook(*window, before);
  expectTitledDefaults(*window);
}

TEST_F(VibrancyRemoval, ABackdropWithNothingRememberedGivesTheTitledWindowsDefaults) {
  auto window = makeWindow();
  auto content = window->contentView();
  give(*window, {false, NSColor::colorWithSRGBRed(0, 1, 0, 0.5), true});
  auto backdrop = addView<NSVisualEffectView>(*content, content->bounds());
  backdrop->setIdentifier("VantorVibrancyView");
  EXPECT_TRUE(disable(*window));
  EXPECT_TRUE(content->subviews().empty());
  expectTitledDefaults(*window);
  platform::testing::runUntilIdle();
  EXPECT_EQ(shadowInvalidationCount(*window), 2) << "now and on the next turn";
}

TEST_F(VibrancyRemoval, WithoutTheBackdropGivesFalseAndChangesNothing) {
  auto window = makeWindow();
  auto content = window->contentView();
  auto lookAlike = addView(*content);
  lookAlike->setIdentifier("VantorVibrancyView");
  Look before = lookOf(*window);
  EXPECT_FALSE(disable(*window));
  EXPECT_FALSE(frameglass().disableWindowVibrancy(window->handle()));
  EXPECT_EQ(content->subviews().size(), 1u);
  expectLook(*window, before);
  EXPECT_EQ(shadowInvalidationCount(*window), 0);

  // Once taken away, the backdrop is not there to take away again.
  ASSERT_TRUE(enable(*window));
  ASSERT_TRUE(disable(*window));
  int shadows = shadowInvalidationCount(*window);
  EXPECT_FALSE(disable(*window));
  expectLook(*window, before);
  EXPECT_EQ(shadowInvalidationCount(*window), shadows);
}

TEST_F(VibrancyRemoval, AWindowWithoutAContentViewKeepsItsSeeThroughLook) {
  auto window = makeWindow();
  window->setContentView(nullptr);
  ASSERT_FALSE(enable(*window));
  EXPECT_FALSE(disable(*window));
  expectSeeThrough(*window);
  EXPECT_EQ(shadowInvalidationCount(*window), 0);
}

TEST_F(VibrancyRemoval, NoWindowGivesFalse) {
  auto view = makeView();
  for (void *handle : {static_cast<void *>(nullptr), view->handle()}) {
    EXPECT_FALSE(callFromHostThread([&] { return frameglass().disableWindowVibrancy(handle); }));
    EXPECT_FALSE(frameglass().disableWindowVibrancy(handle));
  }
}
