#pragma once

#include "frameworks/AppKit.h"

// The window's content view; nil, with the reason, when it has none.
NS::View *contentViewOf(NS::Window *window);
