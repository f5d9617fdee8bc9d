#pragma once

#include "foundation/CGGeometry.h"
#include "foundation/NSOperatingSystemVersion.h"

#include <cstdint>

// The stand-in's defaults: distinctive values, so a test that reads one back
// sees it came from the platform and not from a zeroed field.
namespace platform::testing {

inline constexpr CGRect kMainScreenFrame{{0, 0}, {1728, 1117}};
// Every screen has a menu bar at its top; the main one also has the Dock at
// its bottom.
inline constexpr CGFloat kMenuBarHeight = 37;
inline constexpr CGFloat kDockHeight = 62;
inline constexpr CGRect kMainScreenVisibleFrame{{0, kDockHeight},
                                                {1728, 1117 - kMenuBarHeight - kDockHeight}};
inline constexpr CGFloat kMainScreenBackingScale = 2.0;

// The stand-in's own bound on a window's frame, in points a side: a larger
// one is clamped to it, so no picture of a window grows beyond what memory
// holds.
inline constexpr CGFloat kMaxWindowSide = 10000;

// A title bar without a toolbar as each release lays it out: its height,
// the close button's left edge, each button's frame, the distance from one
// button's left edge to the next one's and the disc drawn in the frame.
struct TitlebarMetrics {
  CGFloat height;
  CGFloat firstButtonX;
  CGFloat buttonWidth;
  CGFloat buttonHeight;
  CGFloat buttonPitch;
  CGFloat buttonDiameter;
};
inline constexpr TitlebarMetrics kTitlebarMetrics15{28, 7, 14, 16, 20, 12};
// macOS 26 keeps the 28 pt title bar (no figure is published; measurements
// of its windows give 28) and draws its larger discs in frames as much wider
// as the discs are.
inline constexpr TitlebarMetrics kTitlebarMetrics26{28, 7, 16, 16, 23, 14};

// The default system's, which most tests read.
inline constexpr TitlebarMetrics kTitlebarMetrics = kTitlebarMetrics26;
inline constexpr CGFloat kTitlebarHeight = kTitlebarMetrics.height;
inline constexpr CGFloat kWindowButtonWidth = kTitlebarMetrics.buttonWidth;
inline constexpr CGFloat kWindowButtonHeight = kTitlebarMetrics.buttonHeight;
inline constexpr CGFloat kFirstWindowButtonX = kTitlebarMetrics.firstButtonX;
// Space between two neighbouring title-bar buttons.
inline constexpr CGFloat kWindowButtonGap = kTitlebarMetrics.buttonPitch - kWindowButtonWidth;

// The corners the window server rounds a titled window's frame with, out of
// full screen: macOS 15's and macOS 26's (a window with a title bar and no
// toolbar); other windows are square.
inline constexpr CGFloat kTitledWindowCornerRadius15 = 10;
inline constexpr CGFloat kTitledWindowCornerRadius26 = 16;

// The system the stand-in plays, as NSProcessInfo reports it.
inline constexpr NSOperatingSystemVersion kSystemVersion{26, 0, 0};
static_assert(kSystemVersion.majorVersion >= 26, "kTitlebarMetrics is the default system's");

inline constexpr std::int64_t kFirstWindowNumber = 4211;
// What a window without a window device reports as its number: one not on
// screen yet since it was made with defer, or whose number went to another.
inline constexpr std::int64_t kNoWindowDeviceNumber = -1;

// How long the window server animates before it reports a transition done.
inline constexpr double kFullScreenTransitionDuration = 0.55;
inline constexpr double kMiniaturizeDuration = 0.35;
// The frames a zoom's animation draws on its way, the last one included.
inline constexpr int kZoomAnimationSteps = 4;

// The square at the lower-right corner of a resizable window where a drag
// resizes it.
inline constexpr CGFloat kResizeCornerSize = 12;

// The desktop picture: a vertical gradient, sRGB, from the bottom of the
// screen to its top.
inline constexpr double kDesktopBottomColor[3] = {0.10, 0.42, 0.45};
inline constexpr double kDesktopTopColor[3] = {0.36, 0.17, 0.52};

// A window's shadow: how far it spreads (blur radius, points), where it
// falls (points, y up) and how dark it is at its densest.
inline constexpr CGFloat kWindowShadowRadius = 14;
inline constexpr CGPoint kWindowShadowOffset{0, -10};
inline constexpr double kWindowShadowOpacity = 0.5;

// Every byte of a structure that objc_msgSend_stret to nil left unwritten:
// a CGFloat reads as about -3.2e134, an integer as a huge or negative one.
inline constexpr unsigned char kNilStructResultByte = 0xdb;

} // namespace platform::testing
