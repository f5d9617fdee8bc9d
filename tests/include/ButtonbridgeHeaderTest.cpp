#include "buttonbridge.h"

#include <gtest/gtest.h>

#include <type_traits>

extern "C" int buttonbridgeHeaderIsC(void);

TEST(PublicHeaders, DeclareTheButtonExportsWithCTypesForCAndCxx) {
  static_assert(std::is_same_v<decltype(&traffic_lights_main_window_id), std::int32_t (*)()>);
  static_assert(
      std::is_same_v<decltype(&traffic_lights_apply_button),
                     std::int32_t (*)(std::int32_t, std::int32_t, double, double, double, double)>);
  static_assert(std::is_same_v<decltype(&traffic_lights_set_button_enabled),
                               std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t)>);
  static_assert(std::is_same_v<decltype(&traffic_lights_set_button_hidden),
                               std::int32_t (*)(std::int32_t, std::int32_t, std::int32_t)>);
  EXPECT_EQ(buttonbridgeHeaderIsC(), 1);
}
