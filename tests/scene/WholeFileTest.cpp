#include "WholeFile.h"
#include "CommandRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>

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

// Where the temporary file cannot be removed, the failure says where it
// stays instead of saying it was removed.
TEST_F(WholeFile, AFailureWhoseTemporaryFileCannotBeRemovedSaysWhereItStays) {
  auto path = folder_ / "a.png";
  fs::create_directories(path / "in the way");
  ::WholeFile file(path);
  file.append("bytes");
  fs::path temporary;
  for (auto &entry : fs::directory_iterator(folder_))
    if (entry.path().extension() == ".part")
      temporary = entry.path();
  // A folder at the temporary name, which unlink does not remove.
  fs::rename(temporary, folder_ / "moved");
  fs::create_directories(temporary / "kept");
  try {
    file.finish();
    FAIL() << "wrote over a folder";
  } catch (const std::runtime_error &error) {
    EXPECT_EQ(std::string(error.what()),
              "cannot write " + path.string() + ": Directory not empty; the unfinished file " +
                  temporary.string() + " could not be removed: Is a directory");
  }
}

// A small screen with a glowing window; steps are added to its timeline.
std::string sceneWith(const std::string &steps, const std::string &windowName = "main") {
  return R"({"screens": [{"frame": [0, 0, 320, 240], "scale": 1}],
    "windows": {")" +
         windowName + R"(": {"frame": [100, 60, 120, 80], "webView": false}},
    "timeline": [
      {"call": "setWindowGlow", "args": {"window": ")" +
         windowName + R"(", "enabled": true,
        "red0": 1, "green0": 0, "blue0": 0, "alpha0": 1, "red1": 0, "green1": 1, "blue1": 0,
        "alpha1": 1, "red2": 0, "green2": 0, "blue2": 1, "alpha2": 1, "red3": 1, "green3": 1,
        "blue3": 1, "alpha3": 1, "padding": 10, "scale": 1, "radius": 10, "intensity": 1,
        "activity": 0.5, "speed": 1, "animated": true, "fadeIn": 0.1, "fadeOut": 0.1}},
      {"wait": 0.2})" +
         steps + "]}";
}

// Every kind of file a scene writes: the log, then these.
const char *kEveryKind = R"(,
      {"screenshot": "shot.png"},
      {"animation": "glow.webp", "seconds": 0.2, "fps": 10},
      {"state": "state.json"},
      {"drawable": "main", "file": "drawable.png"})";

class HostOutput : public WholeFile {
protected:
  CommandRun play(const std::string &text, const std::string &limits = "") {
    auto scene = folder_ / "scene.json";
    std::ofstream(scene) << text;
    return runCommand(limits + std::string(HOST_EXECUTABLE) + " --scene '" + scene.string() +
                      "' --out '" + out().string() + "'");
  }

  fs::path out() const { return folder_ / "out"; }
};

// What lies at a name in the out folder before the run (a link to a file
// elsewhere, a hard link to one, a pipe nobody reads) is replaced, never
// written through or opened.
TEST_F(HostOutput, ReplacesWhatIsPlantedAtItsNamesAndWritesNothingElsewhere) {
  fs::create_directories(out());
  fs::create_directory(folder_ / "elsewhere");
  enum class Plant { link, hardLink, pipe };
  const std::pair<const char *, Plant> planted[] = {{"log.txt", Plant::link},
                                                    {"shot.png", Plant::link},
                                                    {"glow.webp", Plant::hardLink},
                                                    {"state.json", Plant::pipe},
                                                    {"drawable.png", Plant::link}};
  for (auto &[name, how] : planted) {
    auto target = folder_ / "elsewhere" / name;
    std::ofstream(target) << "kept";
    if (how == Plant::link)
      fs::create_symlink(target, out() / name);
    else if (how == Plant::hardLink)
      fs::create_hard_link(target, out() / name);
    else
      ASSERT_EQ(mkfifo((out() / name).c_str(), 0600), 0);
  }
  auto run = play(sceneWith(kEveryKind));
  ASSERT_EQ(run.status, 0) << run.output;
  for (auto &[name, how] : planted) {
    EXPECT_EQ(contentsOf(folder_ / "elsewhere" / name), "kept") << name;
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(out() / name))) << name;
    EXPECT_EQ(fs::hard_link_count(out() / name), 1u) << name;
    EXPECT_GT(fs::file_size(out() / name), 100u) << name;
  }
  EXPECT_EQ(namesIn(out()).size(), std::size(planted));
}

// A step after the file that fails.
const std::string kThen = R"(,
      {"call": "setWindowCornerRadius", "args": {"window": "main", "radius": 4}})";

struct FullDisk {
  const char *name;
  std::string scene;
  const char *file;
};

// The disk as it fills up mid-write, as a file size limit of 2 KiB makes it
// (its signal left to end the process, as a shell's ulimit leaves it), for
// each kind of file: the run says which file failed, and none is left cut
// short under its name, nor any temporary file. The log keeps every line the
// run told before whole, and ends with the reason where it still has room;
// nothing after the failure is told, though the scene had gone on meanwhile.
const FullDisk kFullDisks[] = {
    {"Screenshot", sceneWith(R"(, {"screenshot": "shot.png"})" + kThen), "shot.png"},
    {"Animation", sceneWith(R"(, {"animation": "glow.webp", "seconds": 0.2, "fps": 10})" + kThen),
     "glow.webp"},
    {"State", sceneWith(R"(, {"state": "state.json"})" + kThen), "state.json"},
    {"Drawable", sceneWith(R"(, {"drawable": "main", "file": "drawable.png"})" + kThen),
     "drawable.png"},
    {"Log", sceneWith("", std::string(2100, 'w')), "log.txt"},
};

class FullDiskRun : public HostOutput, public ::testing::WithParamInterface<FullDisk> {};

TEST_P(FullDiskRun, LeavesNoFileCutShort) {
  auto run = play(GetParam().scene, "ulimit -f 2; ");
  EXPECT_EQ(run.status, 1);
  bool theLog = GetParam().file == std::string("log.txt");
  std::string reason = "host: cannot write " + (out() / GetParam().file).string() +
                       (theLog ? ": File too large; kept what it held before"
                               : ": File too large; the unfinished file was removed");
  EXPECT_NE(run.output.find(reason), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find("setWindowCornerRadius"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(" wrote "), std::string::npos) << run.output;
  EXPECT_EQ(namesIn(out()), std::set<std::string>{"log.txt"});
  std::string log = contentsOf(out() / "log.txt");
  if (theLog) {
    // The first line, too long for the limit, is neither in it nor cut.
    EXPECT_EQ(log, reason + "\n");
    return;
  }
  EXPECT_NE(log.find("setWindowGlow"), std::string::npos) << log;
  ASSERT_GT(log.size(), reason.size());
  EXPECT_EQ(log.substr(log.size() - reason.size() - 2), "\n" + reason + "\n") << log;
  EXPECT_EQ(log.find(" wrote "), std::string::npos) << log;
  EXPECT_EQ(log.find("setWindowCornerRadius"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, FullDiskRun, ::testing::ValuesIn(kFullDisks),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
