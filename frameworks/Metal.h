#pragma once

#include "Foundation.h"
#include "QuartzCore.h"

struct MTLClearColor {
  double red, green, blue, alpha;
};

inline MTLClearColor MTLClearColorMake(double red, double green, double blue, double alpha) {
  return {red, green, blue, alpha};
}

struct MTLScissorRect {
  NSUInteger x, y, width, height;
};

struct MTLSize {
  NSUInteger width, height, depth;
};

enum MTLBlendOperation : NSUInteger { MTLBlendOperationAdd = 0 };
enum MTLBlendFactor : NSUInteger {
  MTLBlendFactorOne = 1,
  MTLBlendFactorOneMinusSourceAlpha = 5,
};
enum MTLLoadAction : NSUInteger { MTLLoadActionClear = 2 };
enum MTLStoreAction : NSUInteger { MTLStoreActionStore = 1 };
enum MTLPrimitiveType : NSUInteger { MTLPrimitiveTypeTriangle = 3 };

enum MTLStorageMode : NSUInteger { MTLStorageModeShared = 0, MTLStorageModePrivate = 2 };

// The storage mode sits above the cache mode (the default cache mode: zero).
constexpr NSUInteger MTLResourceStorageModeShift = 4;
enum MTLResourceOptions : NSUInteger {
  MTLResourceStorageModeShared = MTLStorageModeShared << MTLResourceStorageModeShift,
  MTLResourceStorageModePrivate = MTLStorageModePrivate << MTLResourceStorageModeShift,
};

namespace MTL {

class Texture : public NS::Object {};

class Buffer : public NS::Object {};

class ComputePipelineState : public NS::Object {};

class Function : public NS::Object {};

class Library : public NS::Object {
public:
  // Owned by the caller.
  Function *newFunctionWithName(NS::String *name) {
    return objc::msg<Function *, "newFunctionWithName:">(this, name);
  }
};

class RenderPipelineColorAttachmentDescriptor : public NS::Object {
public:
  void setPixelFormat(MTLPixelFormat format) { objc::msg<void, "setPixelFormat:">(this, format); }
  void setBlendingEnabled(bool enabled) { objc::msg<void, "setBlendingEnabled:">(this, enabled); }
  void setRgbBlendOperation(MTLBlendOperation operation) {
    objc::msg<void, "setRgbBlendOperation:">(this, operation);
  }
  void setAlphaBlendOperation(MTLBlendOperation operation) {
    objc::msg<void, "setAlphaBlendOperation:">(this, operation);
  }
  void setSourceRGBBlendFactor(MTLBlendFactor factor) {
    objc::msg<void, "setSourceRGBBlendFactor:">(this, factor);
  }
  void setDestinationRGBBlendFactor(MTLBlendFactor factor) {
    objc::msg<void, "setDestinationRGBBlendFactor:">(this, factor);
  }
  void setSourceAlphaBlendFactor(MTLBlendFactor factor) {
    objc::msg<void, "setSourceAlphaBlendFactor:">(this, factor);
  }
  void setDestinationAlphaBlendFactor(MTLBlendFactor factor) {
    objc::msg<void, "setDestinationAlphaBlendFactor:">(this, factor);
  }
};

class RenderPipelineColorAttachmentDescriptorArray : public NS::Object {
public:
  RenderPipelineColorAttachmentDescriptor *object(NSUInteger index) const {
    return objc::msg<RenderPipelineColorAttachmentDescriptor *, "objectAtIndexedSubscript:">(this,
                                                                                             index);
  }
};

class RenderPipelineDescriptor : public NS::Object {
public:
  static Class cls() { return objc::classNamed<"MTLRenderPipelineDescriptor">(); }
  void setVertexFunction(Function *function) {
    objc::msg<void, "setVertexFunction:">(this, function);
  }
  void setFragmentFunction(Function *function) {
    objc::msg<void, "setFragmentFunction:">(this, function);
  }
  RenderPipelineColorAttachmentDescriptorArray *colorAttachments() const {
    return objc::msg<RenderPipelineColorAttachmentDescriptorArray *, "colorAttachments">(this);
  }
};

class RenderPipelineState : public NS::Object {};

class RenderPassColorAttachmentDescriptor : public NS::Object {
public:
  void setTexture(Texture *texture) { objc::msg<void, "setTexture:">(this, texture); }
  void setLoadAction(MTLLoadAction action) { objc::msg<void, "setLoadAction:">(this, action); }
  void setStoreAction(MTLStoreAction action) { objc::msg<void, "setStoreAction:">(this, action); }
  void setClearColor(MTLClearColor color) { objc::msg<void, "setClearColor:">(this, color); }
};

class RenderPassColorAttachmentDescriptorArray : public NS::Object {
public:
  RenderPassColorAttachmentDescriptor *object(NSUInteger index) const {
    return objc::msg<RenderPassColorAttachmentDescriptor *, "objectAtIndexedSubscript:">(this,
                                                                                         index);
  }
};

class RenderPassDescriptor : public NS::Object {
public:
  static Class cls() { return objc::classNamed<"MTLRenderPassDescriptor">(); }
  static RenderPassDescriptor *renderPassDescriptor() {
    return objc::msg<RenderPassDescriptor *, "renderPassDescriptor">(cls());
  }
  RenderPassColorAttachmentDescriptorArray *colorAttachments() const {
    return objc::msg<RenderPassColorAttachmentDescriptorArray *, "colorAttachments">(this);
  }
};

class RenderCommandEncoder : public NS::Object {
public:
  void setRenderPipelineState(RenderPipelineState *state) {
    objc::msg<void, "setRenderPipelineState:">(this, state);
  }
  void setFragmentBytes(const void *bytes, NSUInteger length, NSUInteger index) {
    objc::msg<void, "setFragmentBytes:length:atIndex:">(this, bytes, length, index);
  }
  void setFragmentBuffer(Buffer *buffer, NSUInteger offset, NSUInteger index) {
    objc::msg<void, "setFragmentBuffer:offset:atIndex:">(this, buffer, offset, index);
  }
  // In pixels of the render target, from its top-left corner; within it.
  void setScissorRect(MTLScissorRect rect) { objc::msg<void, "setScissorRect:">(this, rect); }
  void drawPrimitives(MTLPrimitiveType type, NSUInteger vertexStart, NSUInteger vertexCount) {
    objc::msg<void, "drawPrimitives:vertexStart:vertexCount:">(this, type, vertexStart,
                                                               vertexCount);
  }
  void endEncoding() { objc::msg<void, "endEncoding">(this); }
};

class ComputeCommandEncoder : public NS::Object {
public:
  void setComputePipelineState(ComputePipelineState *state) {
    objc::msg<void, "setComputePipelineState:">(this, state);
  }
  void setBuffer(Buffer *buffer, NSUInteger offset, NSUInteger index) {
    objc::msg<void, "setBuffer:offset:atIndex:">(this, buffer, offset, index);
  }
  void setBytes(const void *bytes, NSUInteger length, NSUInteger index) {
    objc::msg<void, "setBytes:length:atIndex:">(this, bytes, length, index);
  }
  void dispatchThreads(MTLSize threads, MTLSize threadsPerThreadgroup) {
    objc::msg<void, "dispatchThreads:threadsPerThreadgroup:">(this, threads, threadsPerThreadgroup);
  }
  void endEncoding() { objc::msg<void, "endEncoding">(this); }
};

class CommandBuffer : public NS::Object {
public:
  ComputeCommandEncoder *computeCommandEncoder() {
    return objc::msg<ComputeCommandEncoder *, "computeCommandEncoder">(this);
  }
  RenderCommandEncoder *renderCommandEncoderWithDescriptor(RenderPassDescriptor *pass) {
    return objc::msg<RenderCommandEncoder *, "renderCommandEncoderWithDescriptor:">(this, pass);
  }
  void presentDrawable(NS::Object *drawable) {
    objc::msg<void, "presentDrawable:">(this, drawable);
  }
  // handler is called with the buffer, on a thread of Metal's own, once the
  // buffer has completed; only before commit.
  void addCompletedHandler(objc::BlockLiteral *handler) {
    objc::msg<void, "addCompletedHandler:">(this, handler);
  }
  void commit() { objc::msg<void, "commit">(this); }
  void waitUntilScheduled() { objc::msg<void, "waitUntilScheduled">(this); }
};

class CommandQueue : public NS::Object {
public:
  CommandBuffer *commandBuffer() { return objc::msg<CommandBuffer *, "commandBuffer">(this); }
};

class Device : public NS::Object {
public:
  bool isLowPower() const { return objc::msg<bool, "isLowPower">(this); }
  // Each new… result is owned by the caller.
  CommandQueue *newCommandQueue() { return objc::msg<CommandQueue *, "newCommandQueue">(this); }
  Library *newLibraryWithSource(NS::String *source, NS::Object *options, NS::Error **error) {
    return objc::msg<Library *, "newLibraryWithSource:options:error:">(this, source, options,
                                                                       error);
  }
  // handler(library, error) is called on a thread of Metal's own once the
  // source has compiled or failed; the library is not the handler's to
  // release.
  void newLibraryWithSource(NS::String *source, NS::Object *options, objc::BlockLiteral *handler) {
    objc::msg<void, "newLibraryWithSource:options:completionHandler:">(this, source, options,
                                                                       handler);
  }
  RenderPipelineState *newRenderPipelineStateWithDescriptor(RenderPipelineDescriptor *descriptor,
                                                            NS::Error **error) {
    return objc::msg<RenderPipelineState *, "newRenderPipelineStateWithDescriptor:error:">(
        this, descriptor, error);
  }
  ComputePipelineState *newComputePipelineStateWithFunction(Function *function, NS::Error **error) {
    return objc::msg<ComputePipelineState *, "newComputePipelineStateWithFunction:error:">(
        this, function, error);
  }
  Buffer *newBufferWithLength(NSUInteger length, MTLResourceOptions options) {
    return objc::msg<Buffer *, "newBufferWithLength:options:">(this, length, options);
  }
};

} // namespace MTL

extern "C" {
// The system's default device, owned by the caller; nil without one.
MTL::Device *MTLCreateSystemDefaultDevice(void);
// Every device, as an array owned by the caller; handler is called on a
// thread of Metal's own as one comes or goes, until the observer left in
// *observer is removed.
NS::Array *MTLCopyAllDevicesWithObserver(NS::Object **observer, objc::BlockLiteral *handler);
void MTLRemoveDeviceObserver(NS::Object *observer);
// Core Graphics: the device that drives the display, owned by the caller;
// nil for a display that is not there.
MTL::Device *CGDirectDisplayCopyCurrentMetalDevice(CGDirectDisplayID display);
}
