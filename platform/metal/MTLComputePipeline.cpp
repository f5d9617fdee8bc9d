#include "metal/MTLComputePipeline.h"

#include "metal/MetalProtocols.h"
#include "objc/Methods.h"

NS_IMPLEMENT_CLASS_NAMED(MTLComputePipelineState, NSObject, "MTLStandInComputePipelineState") {
  platform::metal::adoptProtocol(cls, "MTLComputePipelineState");
}
