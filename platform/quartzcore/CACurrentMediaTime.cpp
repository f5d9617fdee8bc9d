#include "quartzcore/CACurrentMediaTime.h"

#include "ProcessState.h"

NSTimeInterval CACurrentMediaTime() { return platform::state().clock.now(); }
