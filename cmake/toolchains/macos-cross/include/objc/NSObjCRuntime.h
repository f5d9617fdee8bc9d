#pragma once

/* Foundation's integer types, as the runtime's header gives them on 64-bit
 * Macs. Declared after Foundation's public reference for the cross build; on
 * a Mac the SDK's own header is used. */

#include <objc/runtime.h>

typedef long NSInteger;
typedef unsigned long NSUInteger;
