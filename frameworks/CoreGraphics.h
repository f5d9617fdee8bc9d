#pragma once

// Core Graphics' geometry: CGFloat, CGPoint, CGSize, CGRect and their
// functions (CGRectInset, ...).

#include "Messaging.h"

#include <cstdint>

// A display, as Core Graphics numbers it.
typedef std::uint32_t CGDirectDisplayID;
