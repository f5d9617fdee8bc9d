#include "WholeFile.h"
#include "CommandRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

std::set<std::string> namesIn(const fs::path &folder) {
  std::set<std::string> names;
  for (auto &entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename());
  return names;
}

std::string contentsOf(const fs::path &file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class WholeFile : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (fs::path(::testing::TempDir()) / "whole-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { fs::remove_all(folder_); }

  fs::path folder_;
};

TEST_F(WholeFile, ReplacesTheFileWithEveryByteAndLeavesNothingElse) {
  auto path = folder_ / "a.png";
  std::ofstream(path) << "an earlier picture";
  std::string bytes(100000, 'x');
  bytes[5] = '\0';
  writeWholeFile(path, bytes);
  EXPECT_EQ(contentsOf(path), bytes);
  EXPECT_EQ(namesIn(folder_), std::set<std::string>{"a.png"});
}

TEST_F(WholeFile, AWriteThatFailsRemovesItsTemporaryFileAndSaysSo) {
  // A folder in the way of the final name makes the last step fail.
  auto path = folder_ / "a.png";
  fs::create_directory(path);
  try {
    writeWholeFile(path, "bytes");
    FAIL() << "wrote over a folder";
  } catch (const std::runtime_error &error) {
    EXPECT_EQ(std::string(error.what()), "cannot write " + path.string() +
                                             ": Is a directory; the unfinished file was removed");
  }
  EXPECT_EQ(namesIn(folder_), std::set<std::string>{"a.png"});
  EXPECT_TRUE(fs::is_directory(path));
}

// The host's pictures when the disk fills up mid-write, as a file size limit
// makes it: the run says which file failed, and no picture is left cut short
// under its name, nor any temporary file.
TEST_F(WholeFile, APictureThatDoesNotFitIsNotLeftCutShort) {
  auto scene = folder_ / "scene.json", out = folder_ / "out";
  std::ofstream(scene) << R"({"windows": {"main": {"frame": [100, 100, 600, 400]}},
                              "timeline": [{"screenshot": "shot.png"}]})";
  auto run = runCommand("trap '' XFSZ; ulimit -f 64; " + std::string(HOST_EXECUTABLE) +
                        " --scene '" + scene.string() + "' --out '" + out.string() + "'");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.output.find("host: cannot write " + (out / "shot.png").string() +
                            ": File too large; the unfinished file was removed"),
            std::string::npos)
      << run.output;
  EXPECT_EQ(namesIn(out), std::set<std::string>{"log.txt"});
}

} // namespace
