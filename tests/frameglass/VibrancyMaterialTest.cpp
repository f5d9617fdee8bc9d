#include "LoadedLibraries.h"
#include "PlatformTest.h"
#include "ViewTrees.h"

#include "appkit/NSVisualEffectView.h"

#include <climits>
#include <cstdint>

namespace {

std::shared_ptr<NSVisualEffectView> backdropOf(const NSWindow &window) {
  return objc_cast<NSVisualEffectView>(window.contentView()->subviews().front());
}

bool setMaterial(NSWindow &window, std::int32_t material, std::int32_t state) {
  return frameglass().setWindowVibrancyMaterial(window.handle(), material, state);
}

// The semantic materials, with the SDK's numbers.
const NSVisualEffectMaterial kSemanticMaterials[] = {
    NSVisualEffectMaterialTitlebar,
    NSVisualEffectMaterialSelection,
    NSVisualEffectMaterialMenu,
    NSVisualEffectMaterialPopover,
    NSVisualEffectMaterialSidebar,
    NSVisualEffectMaterialHeaderView,
    NSVisualEffectMaterialSheet,
    NSVisualEffectMaterialWindowBackground,
    NSVisualEffectMaterialHUDWindow,
    NSVisualEffectMaterialFullScreenUI,
    NSVisualEffectMaterialToolTip,
    NSVisualEffectMaterialContentBackground,
    NSVisualEffectMaterialUnderWindowBackground,
    NSVisualEffectMaterialUnderPageBackground,
};

class SemanticMaterials : public PlatformTest,
                          public ::testing::WithParamInterface<NSVisualEffectMaterial> {};

} // namespace

TEST(SemanticMaterialNumbers, AreTheSdks) {
  const std::int32_t expected[] = {3, 4, 5, 6, 7, 10, 11, 12, 13, 15, 17, 18, 21, 22};
  ASSERT_EQ(std::size(kSemanticMaterials), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i)
    EXPECT_EQ(kSemanticMaterials[i], expected[i]);
  EXPECT_EQ(NSVisualEffectStateFollowsWindowActiveState, 0);
  EXPECT_EQ(NSVisualEffectStateActive, 1);
  EXPECT_EQ(NSVisualEffectStateInactive, 2);
}

TEST_P(SemanticMaterials, EachIsTakenWithEachStateFromTheHostAndTheMainThread) {
  auto window = makeWindow();
  ASSERT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  auto backdrop = backdropOf(*window);
  ASSERT_NE(backdrop, nullptr);
  for (NSVisualEffectState state : {NSVisualEffectStateFollowsWindowActiveState,
                                    NSVisualEffectStateActive, NSVisualEffectStateInactive}) {
    SCOPED_TRACE(state);
    backdrop->setMaterial(NSVisualEffectMaterialAppearanceBased);
    EXPECT_TRUE(callFromHostThread([&] { return setMaterial(*window, GetParam(), state); }));
    EXPECT_EQ(backdrop->material(), GetParam());
    EXPECT_EQ(backdrop->state(), state);
    backdrop->setMaterial(NSVisualEffectMaterialAppearanceBased);
    EXPECT_TRUE(setMaterial(*window, GetParam(), state));
    EXPECT_EQ(backdrop->material(), GetParam());
  }
  EXPECT_EQ(backdrop->blendingMode(), NSVisualEffectBlendingModeBehindWindow);
  EXPECT_EQ(window->contentView()->subviews().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(All, SemanticMaterials, ::testing::ValuesIn(kSemanticMaterials));

namespace {
struct RefusedValues {
  const char *name;
  std::int32_t material, state;
};

void PrintTo(const RefusedValues &c, std::ostream *os) { *os << c.name; }

// The deprecated materials (0 appearance based, 1 light, 2 dark, 8 medium
// light, 9 ultra dark), numbers between and beyond the semantic ones, and
// states outside the three.
const RefusedValues kRefusedValues[] = {
    {"AppearanceBased", 0, 1},
    {"Light", 1, 1},
    {"Dark", 2, 1},
    {"MediumLight", 8, 1},
    {"UltraDark", 9, 1},
    {"Fourteen", 14, 1},
    {"Sixteen", 16, 1},
    {"Nineteen", 19, 1},
    {"Twenty", 20, 1},
    {"TwentyThree", 23, 1},
    {"MinusOne", -1, 1},
    {"Largest", INT32_MAX, 1},
    {"Smallest", INT32_MIN, 1},
    {"StateThree", 7, 3},
    {"StateMinusOne", 7, -1},
    {"StateLargest", 7, INT32_MAX},
    {"BothWrong", 9, 3},
};

class RefusedMaterial : public PlatformTest, public ::testing::WithParamInterface<RefusedValues> {};
} // namespace

TEST_P(RefusedMaterial, GivesFalseAndLeavesTheBackdropAsItWas) {
  auto window = makeWindow();
  ASSERT_TRUE(frameglass().enableWindowVibrancy(window->handle()));
  ASSERT_TRUE(setMaterial(*window, NSVisualEffectMaterialSidebar, NSVisualEffectStateInactive));
  auto backdrop = backdropOf(*window);
  const RefusedValues &c = GetParam();
  EXPECT_FALSE(callFromHostThread([&] { return setMaterial(*window, c.material, c.state); }));
  EXPECT_FALSE(setMaterial(*window, c.material, c.state));
  EXPECT_EQ(backdrop->material(), NSVisualEffectMaterialSidebar);
  EXPECT_EQ(backdrop->state(), NSVisualEffectStateInactive);
}

INSTANTIATE_TEST_SUITE_P(Values, RefusedMaterial, ::testing::ValuesIn(kRefusedValues),
                         [](const auto &info) { return std::string(info.param.name); });

using VibrancyMaterial = PlatformTest;

TEST_F(VibrancyMaterial, WithoutTheBackdropNothingIsMadeOrChanged) {
  auto window = makeWindow();
  auto content = window->contentView();
  // Look-alikes do not count: a plain view with the tag, an effect view
  // without it, and the real backdrop one level down.
  auto tagged = addView(*content);
  tagged->setIdentifier("VantorVibrancyView");
  auto untagged = addView<NSVisualEffectView>(*content);
  auto holder = addView(*content);
  auto deeper = addView<NSVisualEffectView>(*holder);
  deeper->setIdentifier("VantorVibrancyView");
  EXPECT_FALSE(callFromHostThread([&] { return setMaterial(*window, 7, 1); }));
  EXPECT_FALSE(setMaterial(*window, 7, 1));
  EXPECT_EQ(content->subviews().size(), 3u);
  EXPECT_EQ(untagged->material(), NSVisualEffectMaterialAppearanceBased);
  EXPECT_EQ(deeper->material(), NSVisualEffectMaterialAppearanceBased);
  EXPECT_TRUE(window->isOpaque());

  window->setContentView(nullptr);
  EXPECT_FALSE(callFromHostThread([&] { return setMaterial(*window, 7, 1); }));
}

TEST_F(VibrancyMaterial, NoWindowGivesFalse) {
  auto view = makeView<NSVisualEffectView>();
  view->setIdentifier("VantorVibrancyView");
  for (void *handle : {static_cast<void *>(nullptr), view->handle()}) {
    EXPECT_FALSE(
        callFromHostThread([&] { return frameglass().setWindowVibrancyMaterial(handle, 7, 1); }));
    EXPECT_FALSE(frameglass().setWindowVibrancyMaterial(handle, 7, 1));
  }
  EXPECT_EQ(view->material(), NSVisualEffectMaterialAppearanceBased);
}
