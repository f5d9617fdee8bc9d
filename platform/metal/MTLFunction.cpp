#include "metal/MTLFunction.h"

#include "metal/MetalProtocols.h"
#include "objc/Methods.h"

NS_IMPLEMENT_CLASS_NAMED(MTLFunction, NSObject, "MTLStandInFunction") {
  using namespace platform;
  metal::adoptProtocol(cls, "MTLFunction");
  method<&MTLFunction::name>(cls, "name");
  method<&MTLFunction::functionType>(cls, "functionType");
}
