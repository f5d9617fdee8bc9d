#pragma once

#include "objc/runtime.h"

// What the runtime saw, written at exit to the file FRAMEGLASS_RUNTIME_LOG
// names: one line per distinct fact.
namespace platform {
void recordMethod(Class cls, SEL selector, const char *types);
void recordClass(Class cls);
} // namespace platform
