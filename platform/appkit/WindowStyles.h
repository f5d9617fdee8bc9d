#pragma once

#include "appkit/NSWindow.h"

// What the window's files share about its styles.
namespace platform {

inline bool isTitled(NSWindowStyleMask style) { return style & NSWindowStyleMaskTitled; }

// The style each standard button, in NSWindowButton order, needs to be enabled.
inline constexpr NSWindowStyleMask kButtonStyles[3] = {
    NSWindowStyleMaskClosable, NSWindowStyleMaskMiniaturizable, NSWindowStyleMaskResizable};

} // namespace platform
