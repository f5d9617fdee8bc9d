#pragma once

#include "appkit/NSWindow.h"
#include "foundation/NSOperatingSystemVersion.h"
#include "testing/Defaults.h"

// What the window's files share about its styles.
namespace platform {

inline bool isTitled(NSWindowStyleMask style) { return style & NSWindowStyleMaskTitled; }

// The style each standard button, in NSWindowButton order, needs to be enabled.
inline constexpr NSWindowStyleMask kButtonStyles[3] = {
    NSWindowStyleMaskClosable, NSWindowStyleMaskMiniaturizable, NSWindowStyleMaskResizable};

// The title bar of the release the stand-in plays.
inline const testing::TitlebarMetrics &titlebarMetrics() {
  return systemVersion().majorVersion >= 26 ? testing::kTitlebarMetrics26
                                            : testing::kTitlebarMetrics15;
}

} // namespace platform
