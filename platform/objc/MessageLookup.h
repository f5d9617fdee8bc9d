#pragma once

#include "objc/RuntimeTypes.h"

namespace platform {

// The method a message to receiver starting at cls runs, checked as the
// platform checks messages: an unknown selector raises.
const objc_method &lookUpMessage(id receiver, Class cls, SEL selector);

// The encoding of some class's method named selector, or null when no class
// has one: what a message to nil would have answered.
const char *anyMethodEncoding(SEL selector);

// Whether pointer is a selector sel_registerName made, telling a selector
// from the other pointers a sender may have put in its place. Looks
// nothing up at pointer.
bool isSelector(const void *pointer);

} // namespace platform
