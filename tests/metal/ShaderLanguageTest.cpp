#include "RenderFixture.h"
#include "metal/MTLComputeCommandEncoder.h"
#include "objc/Methods.h"
#include "objc/runtime.h"

#include <cmath>

using ShaderLanguage = RenderFixture;

namespace {

// What the platform's compiler refuses, each with where it is and why.
struct Refused {
  const char *name, *source, *message;
  // Without the usual first two lines.
  bool bare = false;
};

const char *kPrelude = "#include <metal_stdlib>\nusing namespace metal;\n";

const Refused kRefused[] = {
    {"PointerParameterWithoutAddressSpace", "float first(float *values) { return values[0]; }\n",
     "program_source:3:19: error: pointer type must have explicit address space qualifier"},
    {"LocalPointerWithoutAddressSpace",
     "kernel void k(device float *out [[buffer(0)]]) {\n  float x = 1.0f;\n  float *p = &x;\n"
     "  out[0] = *p;\n}\n",
     "program_source:5:9: error: pointer type must have explicit address space qualifier"},
    {"CastToAPointerWithoutAddressSpace",
     "kernel void k(device float *out [[buffer(0)]]) { ((const float *)out)[0]; }\n",
     "program_source:3:64: error: pointer type must have explicit address space qualifier"},
    {"PointerToARecordWithoutAddressSpace",
     "struct Pair {\n  float a;\n};\nfloat first(const Pair *pairs) { return pairs[0].a; }\n",
     "program_source:6:24: error: pointer type must have explicit address space qualifier"},
    {"PointerToATypedefWithoutAddressSpace",
     "typedef float real;\nreal first(real *values) { return values[0]; }\n",
     "program_source:4:17: error: pointer type must have explicit address space qualifier"},
    {"PointerToAMatrixWithoutAddressSpace", "float first(float2x2 *m) { return m[0][0].x; }\n",
     "program_source:3:22: error: pointer type must have explicit address space qualifier"},
    {"DoubleAtTheStart", "double d;\n", "program_source:1:1: error: type 'double'", true},
    {"Double", "kernel void k(device float *out [[buffer(0)]]) { double d = 1; out[0] = d; }\n",
     "program_source:3:50: error: type 'double' is not supported in Metal"},
    {"Lambda",
     "kernel void k(device float *out [[buffer(0)]]) {\n  auto twice = [](float v) { return 2 * v; "
     "};"
     "\n  out[0] = twice(1.0f);\n}\n",
     "program_source:4:16: error: lambda expressions are not supported in Metal"},
    {"DirectRecursion", "float f(float v) { return v < 1.0f ? v : f(v / 2.0f); }\n",
     "program_source:3:7: error: 'f' calls itself: recursive function calls are not supported"},
    {"RecursionThroughAnother",
     "float odd(float v);\nfloat even(float v) { return v <= 0.0f ? 1.0f : odd(v - 1.0f); }\n"
     "float odd(float v) { return v <= 0.0f ? 0.0f : even(v - 1.0f); }\n",
     "program_source:4:7: error: 'even' calls itself"},
    {"StandardHeader", "#include <cmath>\n",
     "program_source:3:10: fatal error: 'cmath' file not found"},
    {"New", "kernel void k(device float *out [[buffer(0)]]) { out[0] = *new float(1); }\n",
     "program_source:3:60: error: 'new' is not supported in Metal"},
    {"Goto", "kernel void k(device float *out [[buffer(0)]]) { goto end; end: out[0] = 1; }\n",
     "program_source:3:50: error: 'goto' is not supported in Metal"},
};

class RefusedSource : public RenderFixture, public ::testing::WithParamInterface<Refused> {};

// Address spaces, products, subscripts and attributes that the checks must
// not take for what they refuse.
const char *kAccepted = R"(
#include <metal_stdlib>
using namespace metal;

struct Pair {
  float2 a;
  float b[2];
};

float sum(thread const float *values, int count) {
  float total = 0.0f;
  for (int i = 0; i < count; ++i)
    total += values[i] * values[i];
  return total;
}

float scaled(constant Pair &pair, float factor) { return pair.a.x * factor + pair.b[1]; }

kernel void accepted(device float *out [[buffer(0)]], constant Pair *pairs [[buffer(1)]],
                     uint index [[thread_position_in_grid]]) {
  float local[2] = {1.0f, 2.0f};
  thread float *cursor = local;
  device const float *same = out;
  out[index] = sum(cursor, 2) * float(sizeof(float)) + scaled(pairs[0], 2.0f) * same[0];
}
)";

} // namespace

TEST_P(RefusedSource, FailsToBuildWithTheCompilersMessage) {
  const auto &refused = GetParam();
  std::shared_ptr<NSError> error;
  EXPECT_FALSE(compile(std::string(refused.bare ? "" : kPrelude) + refused.source, &error));
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain(), MTLLibraryErrorDomain);
  EXPECT_EQ(error->code(), MTLLibraryErrorCompileFailure);
  EXPECT_NE(error->localizedDescription().find(refused.message), std::string::npos)
      << error->localizedDescription();
}

INSTANTIATE_TEST_SUITE_P(Sources, RefusedSource, ::testing::ValuesIn(kRefused),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(ShaderLanguage, BuildsWhatKeepsToTheLanguage) {
  std::shared_ptr<NSError> error;
  EXPECT_TRUE(compile(kAccepted, &error)) << (error ? error->localizedDescription() : "");
}

namespace {

// Two sums that only exact math keeps apart: (a + b) - b, which
// reassociation makes a, and whether a NaN is unequal to itself, which math
// that assumes no NaN takes as never.
const char *kMathModes = R"(
#include <metal_stdlib>
using namespace metal;

kernel void modes(device float *out [[buffer(0)]], constant float4 &in [[buffer(1)]],
                  uint index [[thread_position_in_grid]]) {
  out[2 * index] = (in.x + in.y) - in.y;
  out[2 * index + 1] = in.z != in.z ? 1.0f : 0.0f;
}
)";

} // namespace

TEST_F(ShaderLanguage, CompilesWithTheMathModeAskedForFastByDefault) {
  struct Case {
    const char *name;
    bool withOptions;
    MTLMathMode mode;
    float sum, nanUnequal;
  };
  auto device = platform::MTLCreateSystemDefaultDevice();
  for (const Case &c :
       {Case{"none", false, MTLMathModeFast, 1, 0}, Case{"safe", true, MTLMathModeSafe, 0, 1},
        Case{"relaxed", true, MTLMathModeRelaxed, 1, 1},
        Case{"fast", true, MTLMathModeFast, 1, 0}}) {
    SCOPED_TRACE(c.name);
    std::shared_ptr<MTLCompileOptions> options;
    if (c.withOptions) {
      options = alloc<MTLCompileOptions>();
      options->setMathMode(c.mode);
    }
    auto library = compile(kMathModes, nullptr, options);
    ASSERT_TRUE(library);
    auto state =
        device->newComputePipelineStateWithFunction(library->newFunctionWithName("modes"), nullptr);
    auto out = device->newBufferWithLength(2 * sizeof(float), 0);
    const float in[4] = {1, 1e30f, std::nanf(""), 0};
    auto buffer = device->newCommandQueue()->commandBuffer();
    auto compute = buffer->computeCommandEncoder();
    compute->setComputePipelineState(state);
    compute->setBuffer(out, 0, 0);
    compute->setBytes(in, sizeof in, 1);
    compute->dispatchThreads({1, 1, 1}, {1, 1, 1});
    compute->endEncoding();
    buffer->commit();
    buffer->waitUntilCompleted();
    auto *values = static_cast<const float *>(out->contents());
    EXPECT_EQ(values[0], c.sum);
    EXPECT_EQ(values[1], c.nanUnequal);
  }
}

// As the libraries set them, through messages: the older switch and the
// mode are one setting.
TEST_F(ShaderLanguage, FastMathSwitchAndMathModeAreOneSetting) {
  using platform::sendMessage;
  id options = sendMessage<id>(reinterpret_cast<id>(objc_getClass("MTLCompileOptions")), "new");
  ASSERT_TRUE(options);
  EXPECT_TRUE(sendMessage<bool>(options, "fastMathEnabled"));
  EXPECT_EQ(sendMessage<NSInteger>(options, "mathMode"), MTLMathModeFast);
  sendMessage(options, "setFastMathEnabled:", false);
  EXPECT_EQ(sendMessage<NSInteger>(options, "mathMode"), MTLMathModeSafe);
  sendMessage(options, "setMathMode:", static_cast<NSInteger>(MTLMathModeRelaxed));
  EXPECT_FALSE(sendMessage<bool>(options, "fastMathEnabled"));
  sendMessage(options, "setFastMathEnabled:", true);
  EXPECT_EQ(sendMessage<NSInteger>(options, "mathMode"), MTLMathModeFast);
  sendMessage(options, "release");
}
