#include "frameglass.h"

#include <gtest/gtest.h>

#include <type_traits>

extern "C" int frameglassHeaderIsC(void);

TEST(PublicHeaders, DeclareTheExportsWithCTypesForCAndCxx) {
  static_assert(std::is_same_v<decltype(&ensureWindowShadow), bool (*)(void *)>);
  static_assert(std::is_same_v<decltype(&setWindowCornerRadius), bool (*)(void *, double)>);
  static_assert(
      std::is_same_v<decltype(&setWindowContentMinSize), bool (*)(void *, double, double)>);
  static_assert(std::is_same_v<decltype(&performWindowZoom), bool (*)(void *)>);
  static_assert(std::is_same_v<decltype(&enableWindowVibrancy), bool (*)(void *)>);
  static_assert(std::is_same_v<decltype(&setWindowBackgroundColor),
                               bool (*)(void *, double, double, double, double)>);
  static_assert(std::is_same_v<decltype(&setWindowVibrancyMaterial),
                               bool (*)(void *, std::int32_t, std::int32_t)>);
  static_assert(std::is_same_v<decltype(&disableWindowVibrancy), bool (*)(void *)>);
  static_assert(std::is_same_v<decltype(&setWindowAppearance), bool (*)(void *, std::int32_t)>);
  static_assert(std::is_same_v<decltype(&setWebViewInspectable), bool (*)(void *, bool)>);
  static_assert(
      std::is_same_v<decltype(&setWindowTrafficLightsPosition), bool (*)(void *, double, double)>);
  static_assert(
      std::is_same_v<decltype(&setNativeWindowDragRegion), bool (*)(void *, double, double)>);
  static_assert(std::is_same_v<decltype(&setWindowGlow),
                               bool (*)(void *, bool, double, double, double, double, double,
                                        double, double, double, double, double, double, double,
                                        double, double, double, double, double, double, double,
                                        double, double, double, bool, double, double)>);
  EXPECT_EQ(frameglassHeaderIsC(), 1);
}
