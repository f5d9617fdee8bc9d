#include "CommandRun.h"
#include "FileText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

CommandRun run(const std::string &command) { return runCommand(command); }

std::string quoted(const fs::path &path) {
  std::string text = "'";
  text += path.string();
  text += "'";
  return text;
}

class TemporaryFolder {
public:
  TemporaryFolder() {
    std::string pattern = (fs::path(::testing::TempDir()) / "frameglass-install-XXXXXX").string();
    path_ = mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
  }
  ~TemporaryFolder() {
    if (!path_.empty())
      fs::remove_all(path_);
  }
  const fs::path &path() const { return path_; }

private:
  fs::path path_;
};

// One install, then everything a runtime would look for in it.
TEST(Install, PutsLibrariesHeadersAndPackageFilesWhereARuntimeFindsThem) {
  TemporaryFolder folder;
  ASSERT_FALSE(folder.path().empty());
  fs::path prefix = folder.path() / "prefix";
  auto install = run(quoted(CMAKE_COMMAND) + " --install " + quoted(BUILD_DIR) + " --prefix " +
                     quoted(prefix));
  ASSERT_EQ(install.status, 0) << install.output;

  fs::path lib = prefix / "lib";
  EXPECT_TRUE(fs::is_regular_file(prefix / "include" / "frameglass.h"));
  EXPECT_TRUE(fs::is_regular_file(lib / "libframeglass.so.1.0.0"));
  EXPECT_EQ(fs::read_symlink(lib / "libframeglass.so.1"), "libframeglass.so.1.0.0");
  EXPECT_EQ(fs::read_symlink(lib / "libframeglass.so"), "libframeglass.so.1");
  // The stand-in platform under a name of its own, with its version.
  EXPECT_TRUE(fs::is_regular_file(lib / "frameglass" / "libframeglass-platform.so.1.0.0"));
  EXPECT_EQ(fs::read_symlink(lib / "frameglass" / "libframeglass-platform.so.1"),
            "libframeglass-platform.so.1.0.0");
  EXPECT_TRUE(fs::is_regular_file(prefix / "include" / "buttonbridge.h"));
  EXPECT_TRUE(fs::is_regular_file(lib / "libbuttonbridge.so.1.0.0"));
  EXPECT_EQ(fs::read_symlink(lib / "libbuttonbridge.so"), "libbuttonbridge.so.1");
  // The ABI description beside the headers, the same as the build wrote.
  std::string abi = readFile(ABI_JSON);
  EXPECT_FALSE(abi.empty());
  EXPECT_EQ(readFile(prefix / "share" / "frameglass" / "abi.json"), abi);
  // Only our own libraries and the platform's runtime, none of the build's
  // programs.
  EXPECT_FALSE(fs::exists(prefix / "bin"));

  auto soname = run("readelf -d " + quoted(lib / "libframeglass.so.1.0.0"));
  EXPECT_NE(soname.output.find("[libframeglass.so.1]"), std::string::npos) << soname.output;
  auto platformName =
      run("readelf -d " + quoted(lib / "frameglass" / "libframeglass-platform.so.1"));
  EXPECT_NE(platformName.output.find("[libframeglass-platform.so.1]"), std::string::npos)
      << platformName.output;
  auto loader = run("ldd " + quoted(lib / "libframeglass.so.1"));
  EXPECT_NE(loader.output.find((lib / "frameglass" / "libframeglass-platform.so.1").string()),
            std::string::npos)
      << loader.output;
  EXPECT_EQ(loader.output.find("not found"), std::string::npos) << loader.output;

  // A copy of the tree elsewhere still describes itself.
  fs::path moved = folder.path() / "moved";
  fs::rename(prefix, moved);
  std::string pkgConfigCommand =
      "PKG_CONFIG_PATH=" + quoted(moved / "lib" / "pkgconfig") + " pkg-config ";
  EXPECT_EQ(run(pkgConfigCommand + "--modversion frameglass").output, "1.0.0\n");
  auto pkgConfig = run(pkgConfigCommand + "--cflags --libs frameglass");
  ASSERT_EQ(pkgConfig.status, 0) << pkgConfig.output;
  EXPECT_NE(pkgConfig.output.find("-lframeglass"), std::string::npos) << pkgConfig.output;
  auto includeFlag = pkgConfig.output.find("-I");
  ASSERT_NE(includeFlag, std::string::npos) << pkgConfig.output;
  std::string includeDir = pkgConfig.output.substr(
      includeFlag + 2, pkgConfig.output.find(' ', includeFlag) - includeFlag - 2);
  EXPECT_TRUE(fs::equivalent(includeDir, moved / "include")) << pkgConfig.output;

  auto cmake = run(quoted(CMAKE_COMMAND) + " -S " + quoted(CONSUMER_PROJECT) + " -B " +
                   quoted(folder.path() / "consumer") + " -DCMAKE_PREFIX_PATH=" + quoted(moved));
  ASSERT_EQ(cmake.status, 0) << cmake.output;
  for (const char *library : {"frameglass", "buttonbridge"})
    EXPECT_NE(cmake.output.find(std::string("found ") + library + " at " +
                                (moved / "lib").string() + "/lib" + library + ".so.1.0.0"),
              std::string::npos)
        << cmake.output;
}

// The installed libraries draw a glow with the source and build trees out
// of sight: the platform's shader headers come from inside it and its
// compiler from the system. The trees are hidden by empty file systems
// mounted over them in a mount namespace of the test's own.
TEST(Install, TheInstalledTreeDrawsAGlowWithTheTreesMovedAway) {
  if (run("unshare --user --map-root-user --mount true").status != 0)
    GTEST_SKIP() << "no user and mount namespaces here to hide the source and build trees in";
  TemporaryFolder folder;
  ASSERT_FALSE(folder.path().empty());
  fs::path prefix = folder.path() / "prefix";
  auto install = run(quoted(CMAKE_COMMAND) + " --install " + quoted(BUILD_DIR) + " --prefix " +
                     quoted(prefix));
  ASSERT_EQ(install.status, 0) << install.output;
  fs::path check = folder.path() / "installed_glow_check";
  fs::copy_file(INSTALLED_GLOW_CHECK, check);

  std::string hidden =
      "mount -t tmpfs none " + quoted(BUILD_DIR) + " && mount -t tmpfs none " + quoted(SOURCE_DIR);
  std::string program = "LD_LIBRARY_PATH=" + quoted(prefix / "lib" / "frameglass") +
                        " XDG_CACHE_HOME=" + quoted(folder.path() / "cache") + " " + quoted(check) +
                        " " + quoted(prefix / "lib" / "libframeglass.so.1") + " " +
                        quoted(BUILD_DIR) + " " + quoted(SOURCE_DIR);
  auto drawn =
      run("unshare --user --map-root-user --mount sh -c \"" + hidden + " && " + program + "\"");
  EXPECT_EQ(drawn.status, 0) << drawn.output;
  EXPECT_NE(drawn.output.find("setWindowGlow true, frames "), std::string::npos) << drawn.output;
}

} // namespace
