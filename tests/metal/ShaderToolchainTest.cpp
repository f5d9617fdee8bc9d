#include "metal/ShaderToolchain.h"
#include "FileText.h"
#include "metal/ShaderCacheDirectory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace fs = std::filesystem;
using platform::metal::findShaderCompiler;

namespace {

class ShaderToolchain : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "toolchain-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path program(const std::string &relative, bool executable = true) {
    fs::path path = folder_ / relative;
    fs::create_directories(path.parent_path());
    std::ofstream(path) << "#!/bin/sh\n";
    chmod(path.c_str(), executable ? 0755 : 0644);
    return path;
  }

  fs::path folder_;
};

} // namespace

TEST_F(ShaderToolchain, TakesTheConfiguredCompilerWhileItIsThere) {
  auto configured = program("llvm/bin/clang++");
  auto choice = findShaderCompiler(configured.string(), (folder_ / "elsewhere").c_str());
  EXPECT_EQ(choice.path, configured.string());
  EXPECT_TRUE(choice.isClang);
  EXPECT_TRUE(choice.error.empty());
}

TEST_F(ShaderToolchain, LooksOnThePathWhenTheConfiguredOneIsGone) {
  program("first/c++");
  auto gxx = program("second/g++");
  program("third/clang++", false);
  std::string path = "relative/dir:" + (folder_ / "first").string() + ":" +
                     (folder_ / "second").string() + ":" + (folder_ / "third").string();
  auto choice = findShaderCompiler((folder_ / "gone/clang++").string(), path.c_str());
  // clang++ first, then g++, then c++; a file that cannot run is no compiler.
  EXPECT_EQ(choice.path, gxx.string());
  EXPECT_FALSE(choice.isClang);
}

TEST_F(ShaderToolchain, AClangBehindALinkIsKnownAsClang) {
  auto real = program("llvm/clang-14");
  fs::create_directories(folder_ / "bin");
  fs::create_symlink(real, folder_ / "bin" / "c++");
  auto choice = findShaderCompiler("", (folder_ / "bin").c_str());
  EXPECT_EQ(choice.path, (folder_ / "bin" / "c++").string());
  EXPECT_TRUE(choice.isClang);
}

TEST_F(ShaderToolchain, WithoutACompilerSaysWhatItLookedFor) {
  std::string path = (folder_ / "empty").string();
  auto choice = findShaderCompiler("/opt/gone/clang++", path.c_str());
  EXPECT_TRUE(choice.path.empty());
  EXPECT_EQ(choice.error, "no C++ compiler to build shaders with: looked for /opt/gone/clang++, "
                          "then for clang++, g++ and c++ in the PATH (" +
                              path + ")");
}

TEST_F(ShaderToolchain, WritesTheHeadersItCarriesIntoTheCache) {
  std::string error;
  auto cache = platform::metal::ShaderCacheDirectory::open({folder_.string(), false, {}}, error);
  ASSERT_TRUE(cache) << error;
  std::string name = platform::metal::shaderHeaderDirectory(*cache, error);
  ASSERT_FALSE(name.empty()) << error;
  EXPECT_EQ(name.find('/'), std::string::npos) << "named inside the cache folder: " << name;
  fs::path headers = folder_ / name;
  ASSERT_EQ(platform::metal::shaderHeaders().size(), 4u);
  for (auto &[name, text] : platform::metal::shaderHeaders())
    EXPECT_EQ(readFile(headers / name), text) << name;
  // A header changed under it is put right the next time.
  std::ofstream(headers / "metal_stdlib") << "#error planted\n";
  EXPECT_EQ(platform::metal::shaderHeaderDirectory(*cache, error), name);
  EXPECT_EQ(readFile(headers / "metal_stdlib"), platform::metal::shaderHeaders()[3].second);
}
