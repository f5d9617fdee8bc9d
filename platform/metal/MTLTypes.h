#pragma once

#include "foundation/CGGeometry.h"

enum MTLPixelFormat : NSUInteger { MTLPixelFormatInvalid = 0, MTLPixelFormatBGRA8Unorm = 80 };

enum MTLBlendOperation : NSUInteger {
  MTLBlendOperationAdd = 0,
  MTLBlendOperationSubtract = 1,
  MTLBlendOperationReverseSubtract = 2,
  MTLBlendOperationMin = 3,
  MTLBlendOperationMax = 4,
};

enum MTLBlendFactor : NSUInteger {
  MTLBlendFactorZero = 0,
  MTLBlendFactorOne = 1,
  MTLBlendFactorSourceColor = 2,
  MTLBlendFactorOneMinusSourceColor = 3,
  MTLBlendFactorSourceAlpha = 4,
  MTLBlendFactorOneMinusSourceAlpha = 5,
  MTLBlendFactorDestinationColor = 6,
  MTLBlendFactorOneMinusDestinationColor = 7,
  MTLBlendFactorDestinationAlpha = 8,
  MTLBlendFactorOneMinusDestinationAlpha = 9,
  MTLBlendFactorSourceAlphaSaturated = 10,
  MTLBlendFactorBlendColor = 11,
  MTLBlendFactorOneMinusBlendColor = 12,
  MTLBlendFactorBlendAlpha = 13,
  MTLBlendFactorOneMinusBlendAlpha = 14,
};

enum MTLLoadAction : NSUInteger {
  MTLLoadActionDontCare = 0,
  MTLLoadActionLoad = 1,
  MTLLoadActionClear = 2,
};

enum MTLStoreAction : NSUInteger {
  MTLStoreActionDontCare = 0,
  MTLStoreActionStore = 1,
};

enum MTLPrimitiveType : NSUInteger {
  MTLPrimitiveTypePoint = 0,
  MTLPrimitiveTypeLine = 1,
  MTLPrimitiveTypeLineStrip = 2,
  MTLPrimitiveTypeTriangle = 3,
  MTLPrimitiveTypeTriangleStrip = 4,
};

enum MTLStorageMode : NSUInteger {
  MTLStorageModeShared = 0,
  MTLStorageModeManaged = 1,
  MTLStorageModePrivate = 2,
  MTLStorageModeMemoryless = 3,
};

enum MTLFunctionType : NSUInteger {
  MTLFunctionTypeVertex = 1,
  MTLFunctionTypeFragment = 2,
  MTLFunctionTypeKernel = 3,
};

enum MTLCommandBufferStatus : NSUInteger {
  MTLCommandBufferStatusNotEnqueued = 0,
  MTLCommandBufferStatusEnqueued = 1,
  MTLCommandBufferStatusCommitted = 2,
  MTLCommandBufferStatusScheduled = 3,
  MTLCommandBufferStatusCompleted = 4,
  MTLCommandBufferStatusError = 5,
};

enum MTLLibraryError : NSInteger {
  MTLLibraryErrorUnsupported = 1,
  MTLLibraryErrorInternal = 2,
  MTLLibraryErrorCompileFailure = 3,
};

enum MTLMathMode : NSInteger {
  MTLMathModeSafe = 0,
  MTLMathModeRelaxed = 1,
  MTLMathModeFast = 2,
};

inline constexpr const char *MTLLibraryErrorDomain = "MTLLibraryErrorDomain";

struct MTLClearColor {
  double red, green, blue, alpha;
  bool operator==(const MTLClearColor &) const = default;
};

// A rectangle of a render target's pixels, from its top-left corner.
struct MTLScissorRect {
  NSUInteger x, y, width, height;
  bool operator==(const MTLScissorRect &) const = default;
};

// The extent of a compute grid or threadgroup, in threads.
struct MTLSize {
  NSUInteger width, height, depth;
  bool operator==(const MTLSize &) const = default;
};

constexpr MTLClearColor MTLClearColorMake(double red, double green, double blue, double alpha) {
  return {red, green, blue, alpha};
}
