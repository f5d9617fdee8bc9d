#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ScreenSampling.h"

#include "appkit/NSScreen.h"
#include "appkit/NSVisualEffectView.h"
#include "testing/Defaults.h"
#include "webkit/WKWebView.h"
#include "windowserver/WindowServer.h"

#include <cstdint>
#include <string>

using namespace platform::testing;

namespace {

// What the window server draws itself, sampled in a titled window with the
// placeholder page, in a window with a backdrop and in an empty window, which
// shows its background colour.
struct Samples {
  Pixel titlebar, page, header, material, background;
};

// The dark variant of each is clearly darker than the light one.
constexpr int kDarker = 30;

class AppearancePixels : public PlatformTest {
protected:
  void SetUp() override {
    PlatformTest::SetUp();
    page_ = makeWindow(NSMakeRect(100, 300, 400, 300));
    page_->setHasShadow(false);
    auto content = page_->contentView();
    content->addSubview(alloc<WKWebView>()->initWithFrame(content->bounds()));
    page_->orderFront(nullptr);
    glass_ = makeWindow(NSMakeRect(700, 300, 300, 200));
    glass_->orderFront(nullptr);
    ASSERT_TRUE(frameglass().enableWindowVibrancy(glass_->handle()));
    glass_->setHasShadow(false);
    empty_ = makeWindow(NSMakeRect(100, 60, 200, 120));
    empty_->setHasShadow(false);
    empty_->orderFront(nullptr);
  }

  bool setAppearance(std::int32_t appearance) {
    return callFromHostThread([&] {
      return frameglass().setWindowAppearance(page_->handle(), appearance) &&
             frameglass().setWindowAppearance(glass_->handle(), appearance) &&
             frameglass().setWindowAppearance(empty_->handle(), appearance);
    });
  }

  Samples sample() {
    auto image = platform::compositeScreen(*NSScreen::mainScreen());
    return {image.pixelAt({300, 600 + kTitlebarHeight / 2}), image.pixelAt({110, 400}),
            image.pixelAt({300, 590}), image.pixelAt({850, 400}), image.pixelAt({200, 120})};
  }

  Pixel material(std::int32_t material, std::int32_t appearance) {
    EXPECT_TRUE(callFromHostThread([&] {
      return frameglass().setWindowVibrancyMaterial(glass_->handle(), material, 1) &&
             frameglass().setWindowAppearance(glass_->handle(), appearance);
    }));
    return platform::compositeScreen(*NSScreen::mainScreen(), NSMakeRect(840, 390, 20, 20), 1)
        .pixelAt({850, 400});
  }

  std::shared_ptr<NSWindow> page_, glass_, empty_;
};

::testing::AssertionResult darker(const Pixel &dark, const Pixel &light) {
  if (brightness(dark) + kDarker < brightness(light))
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << dark << " is not clearly darker than " << light;
}

void expectDarkVariant(const Samples &dark, const Samples &light) {
  EXPECT_TRUE(darker(dark.titlebar, light.titlebar)) << "title bar";
  EXPECT_TRUE(darker(dark.page, light.page)) << "page";
  EXPECT_TRUE(darker(dark.header, light.header)) << "page header";
  EXPECT_TRUE(darker(dark.material, light.material)) << "material";
  EXPECT_TRUE(darker(dark.background, light.background)) << "window background";
}

void expectSameVariant(const Samples &actual, const Samples &expected) {
  EXPECT_TRUE(looksLike(actual.titlebar, expected.titlebar, 1)) << "title bar";
  EXPECT_TRUE(looksLike(actual.page, expected.page, 1)) << "page";
  EXPECT_TRUE(looksLike(actual.header, expected.header, 1)) << "page header";
  EXPECT_TRUE(looksLike(actual.material, expected.material, 1)) << "material";
  EXPECT_TRUE(looksLike(actual.background, expected.background, 1)) << "window background";
}

struct VariantCase {
  const char *name;
  std::int32_t appearance;
  bool systemDark;
  bool drawnDark;
};

void PrintTo(const VariantCase &c, std::ostream *os) { *os << c.name; }

const VariantCase kVariantCases[] = {
    {"LightUnderLightSystem", 1, false, false}, {"LightUnderDarkSystem", 1, true, false},
    {"DarkUnderLightSystem", 2, false, true},   {"DarkUnderDarkSystem", 2, true, true},
    {"FollowingLightSystem", 0, false, false},  {"FollowingDarkSystem", 0, true, true},
};

class AppearanceVariants : public AppearancePixels,
                           public ::testing::WithParamInterface<VariantCase> {};

} // namespace

TEST_P(AppearanceVariants, TitleBarPageAndMaterialFollowTheEffectiveAppearance) {
  ASSERT_TRUE(setAppearance(1));
  Samples light = sample();
  const VariantCase &c = GetParam();
  setSystemAppearanceDark(c.systemDark);
  ASSERT_TRUE(setAppearance(c.appearance));
  Samples drawn = sample();
  if (c.drawnDark)
    expectDarkVariant(drawn, light);
  else
    expectSameVariant(drawn, light);
}

INSTANTIATE_TEST_SUITE_P(Cases, AppearanceVariants, ::testing::ValuesIn(kVariantCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(AppearancePixels, AWindowFollowingTheSystemIsRedrawnDarkWhenTheSystemTurnsDark) {
  ASSERT_TRUE(setAppearance(0));
  Samples light = sample();
  setSystemAppearanceDark(true);
  Samples dark = sample();
  expectDarkVariant(dark, light);
  ASSERT_TRUE(setAppearance(2));
  expectSameVariant(sample(), dark);
}

TEST_F(AppearancePixels, EveryMaterialHasALightAndADarkVariant) {
  const std::int32_t kMaterials[] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 15, 17, 18, 21, 22};
  for (std::int32_t m : kMaterials) {
    Pixel light = material(m, 1);
    Pixel dark = material(m, 2);
    EXPECT_TRUE(darker(dark, light)) << "material " << m;
  }
}
