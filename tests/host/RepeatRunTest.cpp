#include "CommandRun.h"
#include "FileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Every kind of file a scene writes, on a small screen.
const char *kScene = R"({"screens": [{"frame": [0, 0, 480, 320], "scale": 2}],
  "windows": {"main": {"frame": [140, 100, 200, 120],
                       "style": ["titled", "closable", "resizable", "fullSizeContentView"],
                       "titlebar": "transparent"}},
  "timeline": [
    {"call": "enableWindowVibrancy", "args": {"window": "main"}},
    {"call": "setWindowGlow", "args": {"window": "main", "enabled": true,
      "red0": 0.2, "green0": 0.85, "blue0": 1, "alpha0": 1,
      "red1": 0.62, "green1": 0.35, "blue1": 1, "alpha1": 1,
      "red2": 1, "green2": 0.3, "blue2": 0.62, "alpha2": 1,
      "red3": 1, "green3": 0.72, "blue3": 0.22, "alpha3": 1,
      "padding": 20, "scale": 1, "radius": 12, "intensity": 1.2, "activity": 0.7,
      "speed": 1.2, "animated": true, "fadeIn": 0.3, "fadeOut": 0.3}},
    {"resize": "main", "size": [260, 160], "live": true},
    {"screenshot": "screen.png"},
    {"animation": "glow.webp", "seconds": 0.5, "fps": 10, "window": "main", "margin": 30},
    {"state": "state.json"},
    {"drawable": "main", "file": "drawable.png"}
  ]})";

// The same scene twice, at once: into a folder named with --out, and into
// the default folder of another working directory.
TEST(HostRuns, GiveTheSameFilesEveryTime) {
  std::string pattern = (fs::path(::testing::TempDir()) / "repeat-run-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path folder = pattern;
  fs::create_directory(folder / "elsewhere");
  std::ofstream(folder / "scene.json") << kScene;
  std::string host =
      std::string("'") + HOST_EXECUTABLE + "' --scene '" + (folder / "scene.json").string() + "'";
  fs::path named = folder / "out", byDefault = folder / "elsewhere" / "frameglass-out";
  FILE *first = startCommand(host + " --out '" + named.string() + "'");
  FILE *second = startCommand("cd '" + (folder / "elsewhere").string() + "' && " + host);
  CommandRun runs[2] = {finishCommand(first), finishCommand(second)};
  ASSERT_EQ(runs[0].status, 0) << runs[0].output;
  ASSERT_EQ(runs[1].status, 0) << runs[1].output;

  std::vector<std::string> files;
  for (auto &entry : fs::directory_iterator(named))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files.size(), 5u);
  for (auto &name : files) {
    std::string a = readFile(named / name), b = readFile(byDefault / name);
    if (name == "log.txt") {
      // The logs differ only in the folder they name.
      for (std::string::size_type at; (at = a.find(named.string())) != std::string::npos;)
        a.replace(at, named.string().size(), byDefault.string());
    }
    EXPECT_TRUE(a == b) << name << " differs between two runs";
  }
  fs::remove_all(folder);
}

} // namespace
