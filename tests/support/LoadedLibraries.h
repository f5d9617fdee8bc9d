#pragma once

#include "ButtonbridgeApi.h"
#include "FrameglassApi.h"

// The libraries as the host loads them: by file, exports bound by name.
// Loaded once per test process.
const FrameglassApi &frameglass();
const ButtonbridgeApi &buttonbridge();
