#pragma once

#include "frameworks/AppKit.h"

// Lays the colour over the backdrop in a tint view of its own, made on the
// first call and recoloured by later ones; nil takes the tint out.
void tintBackdrop(NS::View *backdrop, NS::Color *colour);
