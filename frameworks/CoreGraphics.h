#pragma once

// Core Graphics' geometry: CGFloat, CGPoint, CGSize, CGRect and their
// functions (CGRectInset, ...).

#include "Messaging.h"
