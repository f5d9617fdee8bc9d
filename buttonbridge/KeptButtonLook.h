#pragma once

#include "frameworks/AppKit.h"

#include <optional>

// What the exports did to a standard button, kept and done again whenever
// AppKit undoes it: a layout that moves the button resets its layer's anchor,
// position and transform, and AppKit enables its buttons anew on resize,
// key and main changes and full screen, and makes new buttons on some
// changes of style, which take the look over. Kept until the window closes;
// a later call replaces what an earlier one set.
struct ButtonTransformLook {
  double opacity;
  double translateX;
  double translateY;
  double scale;
};

void keepButtonTransform(NS::Window *window, NSWindowButton kind, const ButtonTransformLook &look);
void keepButtonHidden(NS::Window *window, NSWindowButton kind, bool hidden);
// A button disabled stays so until it is enabled again here.
void keepButtonEnabled(NS::Window *window, NSWindowButton kind, bool enabled);
