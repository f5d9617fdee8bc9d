#pragma once

#include "ButtonbridgeApi.h"

class NSWindow;

// Runs on the host's thread: asks for the window to work on, then fades,
// scales, moves and disables its close button, printing each call.
void applyButtonSteps(const ButtonbridgeApi &api, const NSWindow &window);
