#pragma once

#include "frameworks/AppKit.h"

#include <span>

// A transparent strip that acts as a title bar: a left mouse-down on it,
// also the one that activates its window, starts the platform's window drag
// and goes no further, except in its holes, where hitTest: answers nil so
// that the views beneath take the click; a double-click does what the user
// chose for the title bar. Scroll-wheel, right- and other-button events go
// through it everywhere (hitTest: answers nil while one is handled). Made once, at first use, as a
// subclass of NSView registered under its name.
Class VantorNativeDragViewClass();

// Replaces the strip's holes: x, y, width, height each, in points, from the
// top-left corner of the strip's superview, so that they keep their place
// as the superview resizes beneath a strip pinned to its top.
void setDragExclusions(NS::View *dragView, std::span<const CGRect> holes);

// The strip's holes as setDragExclusions was given them: x, y, width,
// height of each.
std::span<const double> dragExclusionNumbers(NS::View *dragView);

// The holes live behind the instance variable of this name as a plain array
// of doubles: the count, then x, y, width, height of each; null without any.
// The host reads them from there.
inline constexpr char kDragExclusionsIvar[] = "_dragExclusions";
