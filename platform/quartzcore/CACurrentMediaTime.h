#pragma once

#include "foundation/CGGeometry.h"

// Seconds on the platform clock that timers and animations share.
extern "C" NSTimeInterval CACurrentMediaTime(void);
