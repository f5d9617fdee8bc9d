#include "SceneFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string head(const fs::path &file, std::size_t bytes) {
  std::ifstream in(file, std::ios::binary);
  std::string text(bytes, '\0');
  in.read(text.data(), static_cast<std::streamsize>(bytes));
  return text;
}

using ScenePlay = SceneFolder;

// A scene reads the state back as a runtime would, and sees what failed and
// why.
TEST_F(ScenePlay, ReadsTheStateBackAndSaysWhyACallFailed) {
  auto scene = writeScene(R"({
    "windows": {"main": {"frame": [200, 200, 480, 320]}},
    "timeline": [
      {"call": "setNativeWindowDragExclusions",
       "args": {"window": "main", "rects": [0, 0, 10, 10], "count": 1}},
      {"call": "setNativeWindowDragRegion", "args": {"window": "main", "leftInset": 80,
                                                      "height": 28}},
      {"call": "setNativeWindowDragExclusions",
       "args": {"window": "main", "rects": [100, 0, 50, 28, 300, 2, 20, 20], "count": 2}},
      {"call": "getNativeWindowDragRegion", "args": {"window": "main", "capacity": 1}},
      {"call": "getWindowTrafficLights", "args": {"window": "main"}},
      {"call": "enableWindowVibrancy", "args": {"window": "main"}},
      {"call": "getWindowBackdrop", "args": {"window": "main"}}
    ]})");
  auto run = runHost("--scene '" + scene.string() + "' --out '" + (folder_ / "out").string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char *line :
       {"timeline[0] setNativeWindowDragExclusions(window: main, rects: [0, 0, 10, 10], count: 1) "
        "-> false (no drag strip in this window (setNativeWindowDragRegion makes it))",
        "timeline[3] getNativeWindowDragRegion(window: main, leftInset: (written), height: "
        "(written), rects: (written), capacity: 1, count: (written)) -> true; wrote leftInset "
        "[80], height [28], rects [100, 0, 50, 28], count 2",
        "timeline[4] getWindowTrafficLights(window: main, row: (written), buttons: (written)) -> "
        "true; wrote row [7, -22, 62, 16], buttons [7, -22, 16, 16, 30, -22, 16, 16, 53, -22, 16, "
        "16]",
        "timeline[6] getWindowBackdrop(window: main, material: (written), state: (written), "
        "style: (written)) -> 1; wrote material 5, state 1, style 0"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}

TEST_F(ScenePlay, WritesItsPicturesAndTellsEachCall) {
  auto scene = writeScene(R"({
    "windows": {"main": {"frame": [200, 200, 480, 320]}},
    "timeline": [
      {"call": "setWindowCornerRadius", "args": {"window": "main", "radius": 12}},
      {"call": "traffic_lights_apply_button",
       "args": {"window_id": "main", "button": 0, "opacity": 0.5,
                "translate_x": 0, "translate_y": 0, "scale": 1}},
      {"call": "traffic_lights_apply_button",
       "args": {"window_id": 7, "button": 0, "opacity": 1,
                "translate_x": 0, "translate_y": 0, "scale": 1}},
      {"screenshot": "corners.png"},
      {"animation": "still.webp", "seconds": 0.2, "fps": 10, "window": "main", "margin": 8}
    ]})");
  auto out = folder_ / "out";
  auto run = runHost("--scene '" + scene.string() + "' --out '" + out.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char *line :
       {"timeline[0] setWindowCornerRadius(window: main, radius: 12) -> true",
        "timeline[1] traffic_lights_apply_button(window_id: main, button: 0, opacity: 0.5, "
        "translate_x: 0, translate_y: 0, scale: 1) -> 0",
        "timeline[2] traffic_lights_apply_button(window_id: 7, button: 0, opacity: 1, "
        "translate_x: 0, translate_y: 0, scale: 1) -> 1 (window_id 7: no window on screen has that "
        "number)  no window of the scene has that number",
        "still.webp: frame 2 of 2"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  // What it tells, it also keeps in the out folder.
  std::ifstream log(out / "log.txt");
  std::string kept((std::istreambuf_iterator<char>(log)), std::istreambuf_iterator<char>());
  for (const char *line :
       {"timeline[0] setWindowCornerRadius(window: main, radius: 12) -> true  "
        "content corner radius 12, clipped yes",
        "-> 0  close button enabled, opacity 0.5, scale 1, moved (0, 0)", "timeline[4] wrote "})
    EXPECT_NE(kept.find(line), std::string::npos) << line << "\n" << kept;
  EXPECT_EQ(head(out / "corners.png", 8), "\x89PNG\r\n\x1a\n");
  // Frames that do not change may make a still picture.
  std::string webp = head(out / "still.webp", 12);
  EXPECT_EQ(webp.substr(0, 4), "RIFF");
  EXPECT_EQ(webp.substr(8, 4), "WEBP");
}

TEST_F(ScenePlay, BadSceneStopsBeforeAnythingIsWritten) {
  auto scene = writeScene(R"({"windows": {"main": {"frame": [0, 0, 100, 100]}},
    "timeline": [{"screenshot": "first.png"},
                 {"call": "setWindowCornerRadius", "args": {"window": "main", "radius": true}}]})");
  auto out = folder_ / "out";
  auto run = runHost("--scene '" + scene.string() + "' --out '" + out.string() + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "host: scene timeline[1].args.radius: expected a number\n");
  EXPECT_FALSE(fs::exists(out));
}

TEST_F(ScenePlay, ShippedExamplePlays) {
  auto out = folder_ / "out";
  auto run = runHost(std::string("--scene '") + EXAMPLE_SCENE + "' --out '" + out.string() + "'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find("-> false"), std::string::npos) << run.output;
  for (const char *file : {"plain.png", "shaped.png", "window.webp"})
    EXPECT_TRUE(fs::is_regular_file(out / file)) << file;
}

TEST_F(ScenePlay, TheReadmeShowsTheShippedExampleAsItIs) {
  std::string readme = readFile(README_FILE);
  const std::string opening = "`host/scenes/example.json`:\n\n```json\n";
  auto start = readme.find(opening);
  ASSERT_NE(start, std::string::npos);
  start += opening.size();
  auto end = readme.find("```", start);
  ASSERT_NE(end, std::string::npos);
  EXPECT_EQ(readme.substr(start, end - start), readFile(EXAMPLE_SCENE));
}

// The host's Mach-O loader refuses a dylib of another architecture, and the
// host says which file and why before it plays anything.
TEST_F(ScenePlay, AMachOFolderWithADylibOfAnotherArchitectureIsRefusedNamingIt) {
  auto dylib = folder_ / "libframeglass.dylib";
  const unsigned char header[32] = {0xcf, 0xfa, 0xed, 0xfe, 0x12, 0x00, 0x00, 0x01};
  std::ofstream(dylib, std::ios::binary).write(reinterpret_cast<const char *>(header), 32);
  auto scene = writeScene(R"({"windows": {"main": {"frame": [200, 200, 480, 320]}},
    "timeline": [{"call": "setWindowCornerRadius", "args": {"window": "main", "radius": 12}}]})");
  auto run = runHost("--scene '" + scene.string() + "' --macho '" + folder_.string() + "' --out '" +
                     (folder_ / "out").string() + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.output.find(dylib.string() + ": is CPU type 16777234, not "), std::string::npos)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists(folder_ / "out"));
}

TEST_F(ScenePlay, CommandLineMistakesShowTheUsage) {
  for (const char *arguments : {"--scene", "--frobnicate", "--out", "--macho"}) {
    auto run = runHost(arguments);
    EXPECT_EQ(run.status, 2) << arguments;
    EXPECT_NE(run.output.find("usage: host"), std::string::npos) << run.output;
  }
  auto help = runHost("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--scene FILE"), std::string::npos) << help.output;
}

} // namespace

// The out folder is where the system finds it: ".." after a link leads out of
// the link's target, not back to the folder holding the link.
TEST_F(ScenePlay, AnOutFolderThroughALinkIsWhereTheSystemResolvesIt) {
  auto scene = writeScene(R"({ "windows": { "main": { "frame": [100, 100, 400, 300] } },
    "timeline": [ { "call": "ensureWindowShadow", "args": { "window": "main" } } ] })");
  fs::create_directories(folder_ / "x");
  fs::create_directories(folder_ / "elsewhere" / "y");
  fs::create_directory_symlink(folder_ / "elsewhere" / "y", folder_ / "x" / "sub");
  auto run = play(scene, folder_ / "x" / "sub" / "..");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_TRUE(fs::exists(folder_ / "elsewhere" / "log.txt"));
  EXPECT_FALSE(fs::exists(folder_ / "x" / "log.txt"));
  EXPECT_NE(run.output.find("are in " + fs::canonical(folder_ / "elsewhere").string() + "\n"),
            std::string::npos)
      << run.output;
}
