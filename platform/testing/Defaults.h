#pragma once

#include "foundation/CGGeometry.h"

#include <cstdint>

// The stand-in's defaults: distinctive values, so a test that reads one back
// sees it came from the platform and not from a zeroed field.
namespace platform::testing {

inline constexpr CGRect kMainScreenFrame{{0, 0}, {1728, 1117}};
// Menu bar of 37 points at the top, dock of 62 at the bottom.
inline constexpr CGRect kMainScreenVisibleFrame{{0, 62}, {1728, 1018}};
inline constexpr CGFloat kMainScreenBackingScale = 2.0;

inline constexpr CGFloat kTitlebarHeight = 28;
inline constexpr CGFloat kWindowButtonWidth = 14;
inline constexpr CGFloat kWindowButtonHeight = 16;
inline constexpr CGFloat kFirstWindowButtonX = 7;
// Space between two neighbouring title-bar buttons.
inline constexpr CGFloat kWindowButtonGap = 6;

inline constexpr std::int64_t kFirstWindowNumber = 4211;

} // namespace platform::testing
