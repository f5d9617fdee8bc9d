#include "metal/MTLFunction.h"

NS_IMPLEMENT_CLASS(MTLFunction, NSObject) {}
