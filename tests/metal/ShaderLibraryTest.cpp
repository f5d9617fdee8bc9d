#include "RenderFixture.h"
#include "StackBlock.h"
#include "foundation/NSThread.h"
#include "objc/Methods.h"

#include <string>

using ShaderLibrary = RenderFixture;

namespace {

const char *kTrivial = R"(
#include <metal_stdlib>
using namespace metal;
vertex float4 v(uint id [[vertex_id]]) { return float4(float(id), 0.0f, 0.0f, 1.0f); }
fragment float4 f() { return float4(1.0f, 1.0f, 1.0f, 1.0f); }
)";

} // namespace

TEST_F(ShaderLibrary, FindsTheEntryPointsOfTheSource) {
  auto library = compile(kTrivial);
  ASSERT_TRUE(library);
  EXPECT_EQ(library->functionNames(), (std::vector<std::string>{"v", "f"}));
  EXPECT_EQ(library->newFunctionWithName("v")->functionType(), MTLFunctionTypeVertex);
  EXPECT_EQ(library->newFunctionWithName("f")->functionType(), MTLFunctionTypeFragment);
  EXPECT_FALSE(library->newFunctionWithName("missing"));
}

TEST_F(ShaderLibrary, ReportsTheCompilersMessageForBadSource) {
  std::shared_ptr<NSError> error;
  auto library = compile("#include <metal_stdlib>\nusing namespace metal;\n"
                         "fragment float4 broken() { return undeclared; }\n",
                         &error);
  EXPECT_FALSE(library);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->domain(), MTLLibraryErrorDomain);
  EXPECT_EQ(error->code(), MTLLibraryErrorCompileFailure);
  EXPECT_NE(error->localizedDescription().find("program_source:3"), std::string::npos)
      << error->localizedDescription();
  EXPECT_NE(error->localizedDescription().find("undeclared"), std::string::npos);
}

// Built on a thread of Metal's own while the caller goes on; the GPU's idle
// wait waits for it.
TEST_F(ShaderLibrary, BuildsOffTheCallersThreadWithACompletionHandler) {
  struct Built {
    bool library = false, mainThread = true;
    std::string error;
    int calls = 0;
  };
  for (bool broken : {false, true}) {
    SCOPED_TRACE(broken);
    Built built;
    auto handler = makeBlock<void(id, id)>([&built](id library, id error) {
      built.library = library != nullptr;
      built.mainThread = NSThread::isMainThread();
      if (error)
        built.error =
            platform::stringFromObject(platform::sendMessage<id>(error, "localizedDescription"));
      ++built.calls;
    });
    platform::AutoreleaseScope pool;
    id source =
        platform::objectFromString(broken ? "#include <metal_stdlib>\nusing namespace metal;\n"
                                            "fragment float4 f() { return undeclared; }\n"
                                          : kTrivial);
    platform::sendMessage(platform::MTLCreateSystemDefaultDevice()->objcObject(),
                          "newLibraryWithSource:options:completionHandler:", source,
                          static_cast<id>(nullptr), handler.get());
    platform::testing::waitForGPUIdle();
    EXPECT_EQ(built.calls, 1);
    EXPECT_FALSE(built.mainThread);
    EXPECT_EQ(built.library, !broken);
    EXPECT_EQ(built.error.find("undeclared") != std::string::npos, broken) << built.error;
  }
}

TEST_F(ShaderLibrary, KeepsTheMessageOfEachLibraryThatFailedToBuild) {
  std::shared_ptr<NSError> error;
  compile("fragment float4 f(float4 p [[color(0)]]) { return p; }\n", &error);
  compile("#include <metal_stdlib>\nusing namespace metal;\n"
          "fragment float4 broken() { return undeclared; }\n");
  auto errors = platform::testing::libraryBuildErrors();
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0], error->localizedDescription());
  EXPECT_NE(errors[1].find("undeclared"), std::string::npos);
}

TEST_F(ShaderLibrary, RejectsBindingsThePlatformDoesNotProvide) {
  std::shared_ptr<NSError> error;
  EXPECT_FALSE(compile("fragment float4 f(float4 p [[color(0)]]) { return p; }\n", &error));
  ASSERT_TRUE(error);
  EXPECT_NE(error->localizedDescription().find("color"), std::string::npos);
  EXPECT_FALSE(
      compile("fragment float4 f(constant float4 &c [[buffer(31)]]) { return c; }\n", &error));
  // Stage-in members are filled one by one; an array member has no form to fill.
  EXPECT_FALSE(compile("#include <metal_stdlib>\nusing namespace metal;\n"
                       "struct In { float4 p [[position]]; float w[2]; };\n"
                       "fragment float4 f(In in [[stage_in]]) { return in.p; }\n",
                       &error));
  ASSERT_TRUE(error);
  EXPECT_NE(error->localizedDescription().find("'In'"), std::string::npos)
      << error->localizedDescription();
}

TEST_F(ShaderLibrary, PipelineNeedsMatchingStagesAndTheDrawablesFormat) {
  auto library = compile(kTrivial);
  ASSERT_TRUE(library);
  auto descriptor = alloc<MTLRenderPipelineDescriptor>();
  descriptor->setVertexFunction(library->newFunctionWithName("f"));
  descriptor->setFragmentFunction(library->newFunctionWithName("f"));
  descriptor->colorAttachments()[0]->setPixelFormat(MTLPixelFormatBGRA8Unorm);
  std::shared_ptr<NSError> error;
  auto device = platform::MTLCreateSystemDefaultDevice();
  EXPECT_FALSE(device->newRenderPipelineStateWithDescriptor(descriptor, &error));
  ASSERT_TRUE(error);
  descriptor->setVertexFunction(library->newFunctionWithName("v"));
  descriptor->colorAttachments()[0]->setPixelFormat(MTLPixelFormatInvalid);
  EXPECT_FALSE(device->newRenderPipelineStateWithDescriptor(descriptor, &error));
  descriptor->colorAttachments()[0]->setPixelFormat(MTLPixelFormatBGRA8Unorm);
  EXPECT_TRUE(device->newRenderPipelineStateWithDescriptor(descriptor, &error));
}

TEST_F(ShaderLibrary, NoDeviceWhenMetalIsSwitchedOff) {
  EXPECT_TRUE(platform::MTLCreateSystemDefaultDevice());
  EXPECT_EQ(platform::MTLCreateSystemDefaultDevice(), platform::MTLCreateSystemDefaultDevice());
  platform::testing::setMetalDeviceAvailable(false);
  EXPECT_FALSE(platform::MTLCreateSystemDefaultDevice());
}
