#pragma once

#include "frameworks/AppKit.h"

inline constexpr char kVibrancyViewIdentifier[] = "VantorVibrancyView";

// The view's direct subview that is a visual effect view tagged as ours, or
// nil.
NS::VisualEffectView *findVibrancyView(NS::View *view);

// The direct subview at index of view.
inline NS::View *subviewAt(NS::Array *subviews, NSUInteger index) {
  return subviews->objectAtIndex<NS::View>(index);
}

// Whether the view's identifier is the given text.
bool hasIdentifier(NS::View *view, const char *identifier);
