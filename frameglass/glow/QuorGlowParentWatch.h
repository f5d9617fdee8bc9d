#pragma once

#include "frameworks/AppKit.h"

// The window's glow as every copy of the library in the process finds it,
// whichever copy made it and keeps it in its registry: nil without one.
NS::Object *QuorGlowOfWindow(NS::Window *window);
void QuorGlowCarry(NS::Window *window, NS::Object *controller);

// Takes the window's glow out of the registry (overlay closed, entry gone)
// if the entry for key still is that controller.
void QuorGlowRetire(NS::MutableDictionary *registry, NS::Number *key, NS::Object *controller);

// The glow goes with its parent: the parent carries a watch that retires its
// registry entry when the parent closes or is deallocated.
void QuorGlowWatchParent(NS::Window *parent, NS::MutableDictionary *registry, NS::Number *key,
                         NS::Object *controller);
