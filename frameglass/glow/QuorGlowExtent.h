#pragma once

#include "frameworks/AppKit.h"

// Metal's largest texture, in pixels a side: no drawable is larger.
inline constexpr double kQuorLargestTextureSide = 16384;

// The outline lies this far outside the parent's frame.
inline constexpr double kQuorGlowOutlineOutset = 2.0;

// The glow window's frame around a parent of that frame: the outline lies
// 2 points outside it, and the padding (0 to 360 points) around that.
CGRect QuorGlowOverlayFrame(CGRect parentFrame, double padding);

// The glow's drawable around the parent, in whole pixels at the parent's
// backing scale.
CGSize QuorGlowDrawablePixels(NS::Window *parent, double padding);

// Whether Metal can make a drawable of that size.
bool QuorGlowFitsMetal(CGSize pixels);
