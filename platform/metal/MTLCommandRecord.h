#pragma once

#include "metal/MTLTypes.h"

#include <cstdint>
#include <memory>
#include <vector>

class MTLBuffer;
class MTLRenderPipelineState;

namespace platform::testing {

// One command as a command buffer recorded it, for tests to read back.
struct RecordedCommand {
  enum class Kind {
    beginRenderPass,
    beginComputePass,
    setRenderPipelineState,
    setComputePipelineState,
    setFragmentBytes,
    setFragmentBuffer,
    setBytes,
    setBuffer,
    dispatchThreads,
    setScissorRect,
    drawPrimitives,
    endEncoding,
    presentDrawable,
    commit,
  };
  Kind kind;
  // beginRenderPass: colour attachment 0 of the pass.
  MTLLoadAction loadAction = MTLLoadActionDontCare;
  MTLStoreAction storeAction = MTLStoreActionDontCare;
  MTLClearColor clearColor{};
  // setRenderPipelineState
  std::shared_ptr<MTLRenderPipelineState> pipeline{};
  // setFragmentBytes, setBytes: the copied bytes and their index;
  // setFragmentBuffer, setBuffer: the index and the buffer.
  std::vector<std::uint8_t> bytes{};
  NSUInteger index = 0;
  std::shared_ptr<MTLBuffer> buffer{};
  // setScissorRect
  MTLScissorRect scissorRect{};
  // dispatchThreads: the grid and the threadgroup.
  MTLSize threads{}, threadsPerThreadgroup{};
  // drawPrimitives
  MTLPrimitiveType primitiveType = MTLPrimitiveTypeTriangle;
  NSUInteger vertexStart = 0, vertexCount = 0;
};

// Fragments the rasterizer shaded, and how many of them the fragment
// function's early test settled without the rest of the function running.
struct FragmentCounts {
  std::uint64_t rasterized = 0, settledEarly = 0;
};

} // namespace platform::testing
