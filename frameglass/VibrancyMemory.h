#pragma once

#include "frameworks/AppKit.h"

// What a window looked like before its first backdrop: its opacity,
// background colour and title-bar transparency, carried by the window
// itself until the backdrop is taken away again.
void rememberWindowLook(NS::Window *window);
// Puts the remembered look back (the platform's defaults for a titled
// window when nothing was remembered) and forgets it.
void restoreWindowLook(NS::Window *window);
// The background colour rememberWindowLook kept, or the platform's default
// for a titled window when nothing was kept.
NS::Color *rememberedBackgroundColor(NS::Window *window);
