#pragma once

#include "frameworks/AppKit.h"

inline constexpr char kGlassViewIdentifier[] = "VantorGlassView";

// The content view's direct subview tagged as our glass: the platform's
// glass view or, on a system without one, the vibrancy backdrop standing in
// for it; nil when there is none.
NS::View *findGlassView(NS::View *content);

// Keeps the window's look for later (rememberWindowLook) and makes it
// see-through: not opaque, a clear background, a transparent title bar, the
// shadow on.
void makeSeeThrough(NS::Window *window);

// Whether the content view's backdrop shows only within regions of
// setWindowBackdropRegions, the rest of the window opaque.
bool showsBackdropInRegions(NS::View *content);

// Puts the view behind everything else in the content view.
void placeBehindContent(NS::View *content, NS::View *view);

// Takes the vibrancy backdrop or the glass, whichever the window has, out
// of its content view, gives the window back the look it had before the
// first of them and has the shadow recomputed. False, with nothing changed,
// when it has neither.
bool removeWindowBackdrop(NS::Window *window);
