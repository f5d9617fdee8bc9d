#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ViewTrees.h"

#include "appkit/NSColor.h"
#include "appkit/NSGlassEffectView.h"
#include "appkit/NSVisualEffectView.h"
#include "quartzcore/CALayer.h"
#include "webkit/WKWebView.h"

#include <cmath>
#include <limits>

using platform::testing::setSystemVersion;
using platform::testing::shadowInvalidationCount;

namespace {
constexpr NSAutoresizingMaskOptions kFollowsSize = NSViewWidthSizable | NSViewHeightSizable;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The arguments of one call.
struct Glass {
  std::int32_t style = 0;
  double cornerRadius = 14;
  double red = 0.2, green = 0.4, blue = 0.9, alpha = 0.3;
};

std::shared_ptr<NSView> taggedSubview(const NSView &view, const char *identifier) {
  for (auto &subview : view.subviews())
    if (subview->identifier() == identifier)
      return subview;
  return nullptr;
}

// The tint's colour inside a backdrop, or none.
std::shared_ptr<const CGColor> backdropTint(const NSView &backdrop) {
  auto tint = taggedSubview(backdrop, "VantorTintView");
  return tint && tint->layer() ? tint->layer()->backgroundColor() : nullptr;
}

void expectSeeThroughWindow(const NSWindow &window) {
  EXPECT_FALSE(window.isOpaque());
  EXPECT_EQ(*window.backgroundColor()->CGColor(), *NSColor::clearColor()->CGColor());
  EXPECT_TRUE(window.titlebarAppearsTransparent());
  EXPECT_TRUE(window.hasShadow());
}

// A window whose content is a web view, as a runtime's windows are.
class GlassEffect : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    window_ = makeWindow();
    window_->setHasShadow(false);
    auto content = window_->contentView();
    webView_ = addView<WKWebView>(*content, content->bounds());
  }

public:
  std::int32_t set(const Glass &g) { return set(window_->handle(), g); }
  static std::int32_t set(void *handle, const Glass &g) {
    return callFromHostThread([&] {
      return frameglass().setWindowGlassEffect(handle, g.style, g.cornerRadius, g.red, g.green,
                                               g.blue, g.alpha);
    });
  }
  bool disableGlass() {
    return callFromHostThread(
        [&] { return frameglass().disableWindowGlassEffect(window_->handle()); });
  }
  bool disableVibrancy() {
    return callFromHostThread(
        [&] { return frameglass().disableWindowVibrancy(window_->handle()); });
  }
  bool enableVibrancy() {
    return callFromHostThread([&] { return frameglass().enableWindowVibrancy(window_->handle()); });
  }

  // The content view holds the backdrop, behind the web view, and nothing
  // else.
  std::shared_ptr<NSView> backdropBehindWebView() {
    auto &subviews = window_->contentView()->subviews();
    EXPECT_EQ(subviews.size(), 2u);
    if (subviews.size() != 2u)
      return nullptr;
    EXPECT_EQ(subviews[1], webView_);
    return subviews[0];
  }
  std::shared_ptr<NSGlassEffectView> glass() {
    auto view = backdropBehindWebView();
    EXPECT_NE(view, nullptr);
    return objc_cast<NSGlassEffectView>(view);
  }
  // The vibrancy backdrop standing in for glass.
  std::shared_ptr<NSVisualEffectView> standIn() {
    auto view = objc_cast<NSVisualEffectView>(backdropBehindWebView());
    return view && view->identifier() == "VantorGlassView" ? view : nullptr;
  }

protected:
  std::shared_ptr<NSWindow> window_;
  std::shared_ptr<WKWebView> webView_;
};

void expectStandInBackdrop(const NSVisualEffectView &backdrop, double cornerRadius) {
  EXPECT_EQ(backdrop.material(), NSVisualEffectMaterialWindowBackground);
  EXPECT_EQ(backdrop.blendingMode(), NSVisualEffectBlendingModeBehindWindow);
  EXPECT_EQ(backdrop.state(), NSVisualEffectStateActive);
  ASSERT_NE(backdrop.layer(), nullptr);
  EXPECT_EQ(backdrop.layer()->cornerRadius(), cornerRadius);
  EXPECT_TRUE(backdrop.layer()->masksToBounds());
}
} // namespace

TEST_F(GlassEffect, OnMacOS26PutsTheSystemsGlassBehindTheContentFillingIt) {
  EXPECT_EQ(set({.style = 1, .cornerRadius = 14, .alpha = 0.3}), 2);
  auto view = glass();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->frame(), window_->contentView()->bounds());
  EXPECT_EQ(view->autoresizingMask(), kFollowsSize);
  EXPECT_EQ(view->style(), NSGlassEffectViewStyleClear);
  EXPECT_EQ(view->cornerRadius(), 14);
  ASSERT_NE(view->tintColor(), nullptr);
  EXPECT_EQ(*view->tintColor()->CGColor(), *CGColorCreateSRGB(0.2, 0.4, 0.9, 0.3));
  // The content stays where it was, in front of the glass.
  EXPECT_EQ(view->contentView(), nullptr);
  expectSeeThroughWindow(*window_);
  EXPECT_EQ(shadowInvalidationCount(*window_), 2) << "now and on the next turn";
}

TEST_F(GlassEffect, BeforeMacOS26TheWindowBackgroundBackdropStandsInWithTheSameCornersAndTint) {
  setSystemVersion(15, 5);
  EXPECT_EQ(set({.style = 1, .cornerRadius = 14, .alpha = 0.3}), 1);
  auto backdrop = standIn();
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(backdrop->frame(), window_->contentView()->bounds());
  EXPECT_EQ(backdrop->autoresizingMask(), kFollowsSize);
  expectStandInBackdrop(*backdrop, 14);
  auto tint = backdropTint(*backdrop);
  ASSERT_NE(tint, nullptr);
  EXPECT_EQ(*tint, *CGColorCreateSRGB(0.2, 0.4, 0.9, 0.3));
  expectSeeThroughWindow(*window_);
  EXPECT_EQ(shadowInvalidationCount(*window_), 2) << "now and on the next turn";
}

TEST_F(GlassEffect, ASecondCallChangesTheSameGlassAndAnAlphaOfZeroTakesTheTintAway) {
  ASSERT_EQ(set({.style = 1, .cornerRadius = 14}), 2);
  auto first = glass();
  EXPECT_EQ(set({.style = 0, .cornerRadius = -3, .alpha = 0}), 2);
  EXPECT_EQ(glass(), first);
  EXPECT_EQ(first->style(), NSGlassEffectViewStyleRegular);
  EXPECT_EQ(first->cornerRadius(), 0);
  EXPECT_EQ(first->tintColor(), nullptr);
  // A fraction of a point is a radius.
  EXPECT_EQ(set({.cornerRadius = 0.5}), 2);
  EXPECT_EQ(first->cornerRadius(), 0.5);
}

TEST_F(GlassEffect, ASecondCallChangesTheSameStandInAndAnAlphaOfZeroTakesTheTintAway) {
  setSystemVersion(15, 5);
  ASSERT_EQ(set({.cornerRadius = 14}), 1);
  auto first = standIn();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(set({.style = 1, .cornerRadius = 0, .alpha = 0}), 1);
  EXPECT_EQ(standIn(), first);
  expectStandInBackdrop(*first, 0);
  EXPECT_EQ(backdropTint(*first), nullptr);
  EXPECT_TRUE(first->subviews().empty());
}

TEST_F(GlassEffect, OnTheMainThreadWorksAsFromAHostThread) {
  EXPECT_EQ(frameglass().setWindowGlassEffect(window_->handle(), 0, 8, 0, 0, 0, 0), 2);
  EXPECT_NE(glass(), nullptr);
  EXPECT_TRUE(frameglass().disableWindowGlassEffect(window_->handle()));
  EXPECT_EQ(window_->contentView()->subviews().size(), 1u);
}

namespace {
struct RefusedCase {
  const char *name;
  Glass glass;
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

const RefusedCase kRefused[] = {
    {"StyleTwo", {.style = 2}},
    {"NegativeStyle", {.style = -1}},
    {"NaNRadius", {.cornerRadius = kNaN}},
    {"InfiniteRadius", {.cornerRadius = kInf}},
    {"NegativeInfiniteRadius", {.cornerRadius = -kInf}},
    {"NaNRed", {.red = kNaN}},
    {"InfiniteGreen", {.green = kInf}},
    {"NegativeInfiniteBlue", {.blue = -kInf}},
    {"NaNAlpha", {.alpha = kNaN}},
    {"InfiniteAlpha", {.alpha = kInf}},
};

struct VersionCase {
  const char *name;
  std::int64_t major, minor;
};

const VersionCase kSystems[] = {{"Tahoe", 26, 0}, {"Sequoia", 15, 5}};

class GlassRefused : public GlassEffect,
                     public ::testing::WithParamInterface<std::tuple<RefusedCase, VersionCase>> {};
} // namespace

TEST_P(GlassRefused, ChangesNothing) {
  auto [c, system] = GetParam();
  setSystemVersion(system.major, system.minor);
  window_->setOpaque(true);
  EXPECT_EQ(set(c.glass), 0);
  EXPECT_EQ(window_->contentView()->subviews().size(), 1u);
  EXPECT_TRUE(window_->isOpaque());
  EXPECT_FALSE(window_->titlebarAppearsTransparent());
  EXPECT_EQ(shadowInvalidationCount(*window_), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, GlassRefused,
                         ::testing::Combine(::testing::ValuesIn(kRefused),
                                            ::testing::ValuesIn(kSystems)),
                         [](const auto &info) {
                           return std::string(std::get<0>(info.param).name) +
                                  std::get<1>(info.param).name;
                         });

TEST_F(GlassEffect, NothingHappensWithoutAWindowOrItsContentView) {
  EXPECT_EQ(set(nullptr, {}), 0);
  auto view = makeView();
  EXPECT_EQ(set(view->handle(), {}), 0);
  EXPECT_TRUE(view->subviews().empty());
  auto bare = makeWindow();
  bare->setContentView(nullptr);
  bare->setOpaque(true);
  EXPECT_EQ(set(bare->handle(), {}), 0);
  EXPECT_TRUE(bare->isOpaque());
  EXPECT_FALSE(frameglass().disableWindowGlassEffect(nullptr));
  EXPECT_FALSE(frameglass().disableWindowGlassEffect(view->handle()));
  EXPECT_FALSE(frameglass().disableWindowGlassEffect(bare->handle()));
}

namespace {
class GlassOnEachSystem : public GlassEffect, public ::testing::WithParamInterface<VersionCase> {
protected:
  void SetUp() override {
    GlassEffect::SetUp();
    setSystemVersion(GetParam().major, GetParam().minor);
  }
  // The glass or its stand-in, whichever the system has.
  std::shared_ptr<NSView> glassView() {
    auto view = taggedSubview(*window_->contentView(), "VantorGlassView");
    return view && view == backdropBehindWebView() ? view : nullptr;
  }
  std::shared_ptr<NSView> vibrancyView() {
    auto view = taggedSubview(*window_->contentView(), "VantorVibrancyView");
    return view && view == backdropBehindWebView() ? view : nullptr;
  }
};
} // namespace

TEST_P(GlassOnEachSystem, ReplacesVibrancyAndIsReplacedByIt) {
  ASSERT_TRUE(enableVibrancy());
  ASSERT_TRUE(frameglass().setWindowBackgroundColor(window_->handle(), 1, 0, 0, 0.5));
  auto vibrancy = vibrancyView();
  ASSERT_NE(vibrancy, nullptr);
  EXPECT_GT(set({}), 0);
  EXPECT_NE(glassView(), nullptr);
  EXPECT_EQ(vibrancy->superview(), nullptr);
  // The vibrancy exports that work on its backdrop find none now.
  EXPECT_FALSE(frameglass().setWindowBackgroundColor(window_->handle(), 1, 0, 0, 0.5));
  EXPECT_FALSE(frameglass().setWindowVibrancyMaterial(window_->handle(), 7, 1));
  auto glass = glassView();
  ASSERT_TRUE(enableVibrancy());
  EXPECT_NE(vibrancyView(), nullptr);
  EXPECT_EQ(glass->superview(), nullptr);
  expectSeeThroughWindow(*window_);
}

TEST_P(GlassOnEachSystem, EitherRemovalTakesEitherOutAndGivesTheLookBeforeTheFirstBack) {
  auto before = NSColor::colorWithSRGBRed(0.7, 0.2, 0.2, 1);
  window_->setBackgroundColor(before);
  using Removal = bool (GlassEffect::*)();
  for (Removal remove : {&GlassEffect::disableGlass, &GlassEffect::disableVibrancy}) {
    // Vibrancy first, then glass over it, then vibrancy again.
    ASSERT_TRUE(enableVibrancy());
    ASSERT_GT(set({}), 0);
    EXPECT_TRUE((this->*remove)());
    EXPECT_EQ(window_->contentView()->subviews(), std::vector<std::shared_ptr<NSView>>{webView_});
    EXPECT_TRUE(window_->isOpaque());
    EXPECT_EQ(window_->backgroundColor(), before);
    EXPECT_FALSE(window_->titlebarAppearsTransparent());
    EXPECT_FALSE((this->*remove)());

    ASSERT_GT(set({}), 0);
    ASSERT_TRUE(enableVibrancy());
    int shadows = shadowInvalidationCount(*window_);
    EXPECT_TRUE((this->*remove)());
    EXPECT_EQ(window_->contentView()->subviews(), std::vector<std::shared_ptr<NSView>>{webView_});
    EXPECT_EQ(window_->backgroundColor(), before);
    platform::testing::runUntilIdle();
    EXPECT_EQ(shadowInvalidationCount(*window_), shadows + 2) << "now and on the next turn";
  }
}

INSTANTIATE_TEST_SUITE_P(Systems, GlassOnEachSystem, ::testing::ValuesIn(kSystems),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(GlassEffect, GlassMadeOnOneSystemGivesWayToWhatTheNextCallFinds) {
  ASSERT_EQ(set({}), 2);
  auto glassView = glass();
  setSystemVersion(15, 5);
  EXPECT_EQ(set({}), 1);
  EXPECT_NE(standIn(), nullptr);
  EXPECT_EQ(glassView->superview(), nullptr);
  setSystemVersion(26, 0);
  EXPECT_EQ(set({}), 2);
  EXPECT_NE(glass(), nullptr);
}
