#pragma once

#include "frameworks/AppKit.h"

// Has the shadow recomputed now and once more on the next turn of the main
// queue: what this turn changed of the window's shape reaches the window
// server when the turn's layer changes are committed, after the shadow
// computed now was made from the old shape.
void invalidateShadowNowAndOnTheNextTurn(NS::Window *window);
