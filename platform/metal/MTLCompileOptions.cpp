#include "metal/MTLCompileOptions.h"

#include "objc/Methods.h"

NS_IMPLEMENT_CLASS(MTLCompileOptions, NSObject) {
  using Self = MTLCompileOptions;
  using namespace platform;
  method<&Self::mathMode>(cls, "mathMode");
  method<&Self::setMathMode>(cls, "setMathMode:");
  method<&Self::fastMathEnabled>(cls, "fastMathEnabled");
  method<&Self::setFastMathEnabled>(cls, "setFastMathEnabled:");
}
