#include "RenderFixture.h"
#include "metal/MTLComputeCommandEncoder.h"
#include "metal/MTLDevice.h"
#include "objc/Methods.h"

using Compute = RenderFixture;
using platform::testing::committedCommandBuffers;
using Kind = platform::testing::RecordedCommand::Kind;

namespace {

// A kernel fills a table that a fragment function then reads: each thread
// writes its index times the factor it is given.
const char *kTable = R"(
#include <metal_stdlib>
using namespace metal;

kernel void fill(device float *table [[buffer(0)]], constant float &factor [[buffer(1)]],
                 uint index [[thread_position_in_grid]]) {
  table[index] = float(index) * factor;
}

struct Varyings {
  float4 position [[position]];
};

vertex Varyings cover(uint id [[vertex_id]]) {
  Varyings out;
  out.position = float4(id == 1 ? 3.0f : -1.0f, id == 2 ? 3.0f : -1.0f, 0.0f, 1.0f);
  return out;
}

fragment float4 look_up(Varyings in [[stage_in]], device const float *table [[buffer(3)]]) {
  return float4(table[int(in.position.x)], 0.0f, 0.0f, 1.0f);
}
)";

struct Table {
  std::shared_ptr<MTLDevice> device = platform::MTLCreateSystemDefaultDevice();
  std::shared_ptr<MTLLibrary> library;
  std::shared_ptr<MTLComputePipelineState> fill;
  std::shared_ptr<MTLBuffer> buffer = device->newBufferWithLength(4096 * sizeof(float), 0);
};

} // namespace

TEST_F(Compute, AKernelRunsOnceForEachThreadAndADrawReadsWhatItWrote) {
  Table t;
  t.library = compile(kTable);
  ASSERT_TRUE(t.library);
  std::shared_ptr<NSError> error;
  t.fill =
      t.device->newComputePipelineStateWithFunction(t.library->newFunctionWithName("fill"), &error);
  ASSERT_TRUE(t.fill);
  ASSERT_EQ(t.buffer->length(), 4096 * sizeof(float));
  const float factor = 1.0f / 32;
  auto state = pipeline(*t.library, "cover", "look_up");
  auto pixels = render(state, {16, 2}, 3, {}, [&](MTLRenderCommandEncoder &encoder) {
    encoder.setFragmentBuffer(t.buffer, 4 * sizeof(float), 3);
  });
  // Nothing ran yet: the buffer is zeroed.
  EXPECT_EQ(pixels.at(5, 0)[2], 0);

  auto buffer = t.device->newCommandQueue()->commandBuffer();
  auto compute = buffer->computeCommandEncoder();
  compute->setComputePipelineState(t.fill);
  compute->setBuffer(t.buffer, 0, 0);
  compute->setBytes(&factor, sizeof factor, 1);
  compute->dispatchThreads({3000, 1, 1}, {64, 1, 1});
  compute->endEncoding();
  buffer->commit();
  buffer->waitUntilCompleted();
  auto *table = static_cast<const float *>(t.buffer->contents());
  for (int i : {0, 1, 255, 256, 2999})
    EXPECT_EQ(table[i], static_cast<float>(i) * factor) << i;
  EXPECT_EQ(table[3000], 0.0f) << "past the grid";

  pixels = render(state, {16, 2}, 3, {}, [&](MTLRenderCommandEncoder &encoder) {
    encoder.setFragmentBuffer(t.buffer, 4 * sizeof(float), 3);
  });
  for (std::size_t x = 0; x < 16; ++x)
    EXPECT_NEAR(pixels.at(x, 0)[2], (x + 4) * factor * 255, 0.51) << x;
}

TEST_F(Compute, RecordsThePassAndItsDispatch) {
  Table t;
  t.library = compile(kTable);
  t.fill = t.device->newComputePipelineStateWithFunction(t.library->newFunctionWithName("fill"),
                                                         nullptr);
  const float factor = 2;
  auto buffer = t.device->newCommandQueue()->commandBuffer();
  auto compute = buffer->computeCommandEncoder();
  compute->setComputePipelineState(t.fill);
  compute->setBuffer(t.buffer, 0, 0);
  compute->setBytes(&factor, sizeof factor, 1);
  compute->dispatchThreads({10, 1, 1}, {10, 1, 1});
  compute->endEncoding();
  buffer->commit();
  buffer->waitUntilCompleted();
  auto recorded = committedCommandBuffers().back();
  std::vector<Kind> kinds;
  for (auto &c : recorded)
    kinds.push_back(c.kind);
  EXPECT_EQ(kinds, (std::vector<Kind>{Kind::beginComputePass, Kind::setComputePipelineState,
                                      Kind::setBuffer, Kind::setBytes, Kind::dispatchThreads,
                                      Kind::endEncoding, Kind::commit}));
  EXPECT_EQ(recorded[4].threads, (MTLSize{10, 1, 1}));
  EXPECT_EQ(recorded[3].index, 1u);
}

TEST_F(Compute, APipelineNeedsAKernelFunction) {
  auto library = compile(kTable);
  ASSERT_TRUE(library);
  std::shared_ptr<NSError> error;
  EXPECT_FALSE(platform::MTLCreateSystemDefaultDevice()->newComputePipelineStateWithFunction(
      library->newFunctionWithName("look_up"), &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->localizedDescription(), "the function is not a kernel function");
}

// What the platform's validation rejects aborts here.
TEST_F(Compute, AbortsOnADispatchThePlatformRejects) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Table t;
  t.library = compile(kTable);
  t.fill = t.device->newComputePipelineStateWithFunction(t.library->newFunctionWithName("fill"),
                                                         nullptr);
  struct Case {
    MTLSize threads, group;
    bool bindTable;
    const char *message;
  };
  for (const Case &c :
       {Case{{8, 1, 1}, {8, 1, 1}, false, "the kernel reads buffer 0, which is not bound"},
        Case{{8, 2, 1}, {8, 1, 1}, true, "only one-dimensional grids"},
        Case{{8, 1, 1}, {2048, 1, 1}, true, "a threadgroup holds from 1 to 1024 threads"}})
    EXPECT_DEATH(
        {
          const float factor = 1;
          auto buffer = t.device->newCommandQueue()->commandBuffer();
          auto compute = buffer->computeCommandEncoder();
          compute->setComputePipelineState(t.fill);
          if (c.bindTable)
            compute->setBuffer(t.buffer, 0, 0);
          compute->setBytes(&factor, sizeof factor, 1);
          compute->dispatchThreads(c.threads, c.group);
        },
        c.message);
}

namespace {

// A multiply and an add whose fused result (2^-24) differs from the
// rounded product's (0), written as one expression and across a call.
const char *kRounding = R"(
#include <metal_stdlib>
using namespace metal;

float product(float p, float q) { return p * q; }

kernel void round_both(device float *table [[buffer(0)]], constant float4 &in [[buffer(1)]],
                       uint index [[thread_position_in_grid]]) {
  table[2 * index] = in.x * in.y + in.z;
  float split = product(in.x, in.y);
  table[2 * index + 1] = split + in.z;
}

struct Varyings {
  float4 position [[position]];
};

vertex Varyings cover(uint id [[vertex_id]]) {
  Varyings out;
  out.position = float4(id == 1 ? 3.0f : -1.0f, id == 2 ? 3.0f : -1.0f, 0.0f, 1.0f);
  return out;
}

fragment float4 compare(Varyings v [[stage_in]], constant float4 &in [[buffer(0)]],
                        device const float *table [[buffer(1)]]) {
  float whole = in.x * in.y + in.z;
  float split = product(in.x, in.y) + in.z;
  return float4(whole == table[0] ? 1.0f : 0.0f, split == table[1] ? 1.0f : 0.0f, 0.0f, 1.0f);
}
)";

} // namespace

TEST_F(Compute, AKernelRoundsWhatItComputesForAFragmentFunctionAsTheFunctionWould) {
  Table t;
  auto exact = alloc<MTLCompileOptions>();
  exact->setMathMode(MTLMathModeSafe);
  t.library = compile(kRounding, nullptr, exact);
  ASSERT_TRUE(t.library);
  auto kernel = t.device->newComputePipelineStateWithFunction(
      t.library->newFunctionWithName("round_both"), nullptr);
  ASSERT_TRUE(kernel);
  const float in[4] = {1 + 0x1p-12f, 1 + 0x1p-12f, -(1 + 0x1p-11f), 0};
  auto buffer = t.device->newCommandQueue()->commandBuffer();
  auto compute = buffer->computeCommandEncoder();
  compute->setComputePipelineState(kernel);
  compute->setBuffer(t.buffer, 0, 0);
  compute->setBytes(in, sizeof in, 1);
  compute->dispatchThreads({16, 1, 1}, {16, 1, 1});
  compute->endEncoding();
  buffer->commit();
  buffer->waitUntilCompleted();
  auto *table = static_cast<const float *>(t.buffer->contents());
  // Never fused across statements; within one, fused or not as the compiler
  // does, but alike in every pixel and thread.
  EXPECT_EQ(table[1], 0.0f);
  for (int i = 1; i < 16; ++i)
    EXPECT_EQ(table[2 * i], table[0]) << i;

  auto pixels = render(pipeline(*t.library, "cover", "compare"), {32, 2}, 3, {},
                       [&](MTLRenderCommandEncoder &encoder) {
                         encoder.setFragmentBytes(in, sizeof in, 0);
                         encoder.setFragmentBuffer(t.buffer, 0, 1);
                       });
  for (std::size_t x = 0; x < 32; ++x) {
    EXPECT_EQ(pixels.at(x, 1)[2], 255) << "in one expression, at " << x;
    EXPECT_EQ(pixels.at(x, 1)[1], 255) << "across a call, at " << x;
  }
}

namespace {

// Loops that run one step too far, as a bound written <= for < would: one
// reads past the end of its buffer, the other writes past its own array.
const char *kOneTooFar = R"(
#include <metal_stdlib>
using namespace metal;

kernel void past_buffer(device float *out [[buffer(0)]], constant float *in [[buffer(1)]],
                        constant int &count [[buffer(2)]], uint index [[thread_position_in_grid]]) {
  float sum = 0.0f;
  for (int i = 0; i <= count; ++i)
    sum += in[i];
  out[index] = sum;
}

kernel void past_array(device float *out [[buffer(0)]], constant float *in [[buffer(1)]],
                       constant int &count [[buffer(2)]], uint index [[thread_position_in_grid]]) {
  float points[4];
  for (int i = 0; i <= count; ++i)
    points[i] = in[i % 4];
  out[index] = points[index % 4];
}
)";

} // namespace

// In a sanitized build a shader's fault aborts as the process's own would.
TEST_F(Compute, AShaderReadingPastItsMemoryAbortsInASanitizedBuild) {
  if (std::string(SHADER_SANITIZERS).empty())
    GTEST_SKIP() << "shaders are built without sanitizers";
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Table t;
  t.library = compile(kOneTooFar);
  ASSERT_TRUE(t.library);
  auto in = t.device->newBufferWithLength(4 * sizeof(float), 0);
  const int count = 4;
  for (auto [kernel, report] : {std::pair{"past_buffer", "heap-buffer-overflow"},
                                std::pair{"past_array", "index 4 out of bounds"}}) {
    auto state = t.device->newComputePipelineStateWithFunction(
        t.library->newFunctionWithName(kernel), nullptr);
    ASSERT_TRUE(state) << kernel;
    EXPECT_DEATH(
        {
          auto buffer = t.device->newCommandQueue()->commandBuffer();
          auto compute = buffer->computeCommandEncoder();
          compute->setComputePipelineState(state);
          compute->setBuffer(t.buffer, 0, 0);
          compute->setBuffer(in, 0, 1);
          compute->setBytes(&count, sizeof count, 2);
          compute->dispatchThreads({1, 1, 1}, {1, 1, 1});
          compute->endEncoding();
          buffer->commit();
          buffer->waitUntilCompleted();
        },
        report)
        << kernel;
  }
}

// Metal's validation takes at most 4 KB of bytes set inline, on either encoder.
TEST(InlineBytes, AreAtMostFourKilobytes) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  auto queue = platform::MTLCreateSystemDefaultDevice()->newCommandQueue();
  std::vector<std::uint8_t> bytes(4097);
  queue->commandBuffer()->computeCommandEncoder()->setBytes(bytes.data(), 4096, 0);
  EXPECT_DEATH(queue->commandBuffer()->computeCommandEncoder()->setBytes(bytes.data(), 4097, 0),
               "4097 bytes is more than the 4 KB");
  auto texture = alloc<MTLTexture>(2, 2, MTLPixelFormatBGRA8Unorm);
  auto pass = MTLRenderPassDescriptor::renderPassDescriptor();
  pass->colorAttachments()[0]->setTexture(texture);
  EXPECT_DEATH(queue->commandBuffer()->renderCommandEncoderWithDescriptor(pass)->setFragmentBytes(
                   bytes.data(), 4097, 0),
               "setFragmentBytes: 4097 bytes");
}

namespace {

// Resource options: the storage mode above the cache mode.
constexpr NSUInteger kPrivateStorage = NSUInteger{MTLStorageModePrivate} << 4;

} // namespace

TEST_F(Compute, APrivateBufferIsTheGPUsAlone) {
  Table t;
  auto priv = t.device->newBufferWithLength(4096 * sizeof(float), kPrivateStorage);
  EXPECT_EQ(platform::sendMessage<NSUInteger>(priv->objcObject(), "storageMode"),
            NSUInteger{MTLStorageModePrivate});
  EXPECT_EQ(platform::sendMessage<NSUInteger>(t.buffer->objcObject(), "storageMode"),
            NSUInteger{MTLStorageModeShared});
  EXPECT_NE(platform::sendMessage<void *>(t.buffer->objcObject(), "contents"), nullptr);
  EXPECT_DEATH(platform::sendMessage<void *>(priv->objcObject(), "contents"),
               "contents: the buffer is in private storage");
}

TEST_F(Compute, ABufferOfAnotherDeviceStopsTheProcessWhereItIsSet) {
  platform::testing::setMetalDevices({{"integrated", true}, {"discrete", false}});
  auto devices = platform::MTLCopyAllDevices();
  ASSERT_EQ(devices.size(), 2u);
  auto foreign = devices[0]->newBufferWithLength(64, kPrivateStorage);
  auto own = devices[1]->newBufferWithLength(64, kPrivateStorage);
  auto commandBuffer = devices[1]->newCommandQueue()->commandBuffer();
  auto encoder = commandBuffer->computeCommandEncoder();
  encoder->setBuffer(own, 0, 0);
  EXPECT_DEATH(encoder->setBuffer(foreign, 0, 1), "made by another device");
  encoder->endEncoding();
}
