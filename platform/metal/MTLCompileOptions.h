#pragma once

#include "metal/MTLTypes.h"
#include "objc/NSObject.h"

// How a source is compiled: only the floating-point mode is modelled. As on
// the platform, math is fast unless the caller asks otherwise, and the older
// switch reads and writes the same mode.
class MTLCompileOptions : public NSObject {
  NS_CLASS(MTLCompileOptions, NSObject)

public:
  MTLMathMode mathMode() const { return mathMode_; }
  void setMathMode(MTLMathMode mode) { mathMode_ = mode; }
  bool fastMathEnabled() const { return mathMode_ == MTLMathModeFast; }
  void setFastMathEnabled(bool enabled) { mathMode_ = enabled ? MTLMathModeFast : MTLMathModeSafe; }

private:
  MTLMathMode mathMode_ = MTLMathModeFast;
};
