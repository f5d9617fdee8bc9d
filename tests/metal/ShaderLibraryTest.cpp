#include "RenderFixture.h"

#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

using platform::testing::shaderCompilerRuns;
using ShaderLibrary = RenderFixture;

namespace {

const char *kTrivial = R"(
#include <metal_stdlib>
using namespace metal;
vertex float4 v(uint id [[vertex_id]]) { return float4(float(id), 0.0f, 0.0f, 1.0f); }
fragment float4 f() { return float4(1.0f, 1.0f, 1.0f, 1.0f); }
)";

// A directory of its own for one test, removed afterwards.
class ScratchDirectory {
public:
  ScratchDirectory() {
    char path[] = "/tmp/metal-cache-test-XXXXXX";
    path_ = mkdtemp(path);
  }
  ~ScratchDirectory() { std::filesystem::remove_all(path_); }
  const std::string &path() const { return path_; }

private:
  std::string path_;
};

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

TEST_F(ShaderLibrary, CompilesEachSourceOnceAndReusesTheCachedLibrary) {
  ScratchDirectory cache;
  platform::testing::setShaderCacheDirectory(cache.path());
  ASSERT_TRUE(compile(kTrivial));
  EXPECT_EQ(shaderCompilerRuns(), 1);
  auto again = compile(kTrivial);
  ASSERT_TRUE(again);
  EXPECT_EQ(shaderCompilerRuns(), 1) << "the second library comes from the cache";
  EXPECT_TRUE(again->newFunctionWithName("f"));
  ASSERT_TRUE(compile(std::string(kTrivial) + "// changed\n"));
  EXPECT_EQ(shaderCompilerRuns(), 2) << "other text, other library";
  int objects = 0;
  for (auto &entry : std::filesystem::directory_iterator(cache.path()))
    objects += entry.path().extension() == ".so";
  EXPECT_EQ(objects, 2) << "no temporary files stay behind";
}

enum class Directory { openToOthers, ownedByOther, symbolicLink };

class CacheDirectory : public RenderFixture, public ::testing::WithParamInterface<Directory> {};

TEST_P(CacheDirectory, IsNotUsedUnlessPrivateToTheUser) {
  ScratchDirectory scratch;
  std::string path = scratch.path() + "/cache";
  std::string expected;
  switch (GetParam()) {
  case Directory::openToOthers:
    mkdir(path.c_str(), 0700);
    chmod(path.c_str(), 0755);
    expected = "open to other users (mode 0755)";
    break;
  case Directory::ownedByOther:
    if (geteuid() == 0) {
      mkdir(path.c_str(), 0700);
      ASSERT_EQ(chown(path.c_str(), 65534, 65534), 0);
    } else {
      path = "/";
    }
    expected = "belongs to another user";
    break;
  case Directory::symbolicLink:
    mkdir((scratch.path() + "/real").c_str(), 0700);
    symlink((scratch.path() + "/real").c_str(), path.c_str());
    expected = "is not a directory";
    break;
  }
  platform::testing::setShaderCacheDirectory(path);
  std::shared_ptr<NSError> error;
  EXPECT_FALSE(compile(kTrivial, &error));
  ASSERT_TRUE(error);
  EXPECT_NE(error->localizedDescription().find(expected), std::string::npos)
      << error->localizedDescription();
  EXPECT_EQ(shaderCompilerRuns(), 0);
}

INSTANTIATE_TEST_SUITE_P(Unsafe, CacheDirectory,
                         ::testing::Values(Directory::openToOthers, Directory::ownedByOther,
                                           Directory::symbolicLink));

TEST_F(ShaderLibrary, CreatesAMissingCacheDirectoryPrivately) {
  ScratchDirectory scratch;
  std::string path = scratch.path() + "/a/b";
  platform::testing::setShaderCacheDirectory(path);
  ASSERT_TRUE(compile(kTrivial));
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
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
