#include "SceneFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

using BackdropRegionsScene = SceneFolder;

TEST_F(BackdropRegionsScene, RegionsAreLoggedAndTheStateFollowsAResize) {
  // Its content view fills the 480 × 320 window.
  auto scene = writeScene(R"({
    "windows": {"main": {"frame": [200, 200, 480, 320], "style": ["titled", "resizable", "fullSizeContentView"]}},
    "timeline": [
      {"call": "setWindowBackdropRegions",
       "args": {"window": "main", "rects": [0, 0, 120, 0], "count": 1}},
      {"call": "enableWindowVibrancy", "args": {"window": "main"}},
      {"call": "setWindowBackdropRegions",
       "args": {"window": "main", "rects": [0, 0, 120, 0, 120, 0, 0, 30], "count": 2}},
      {"resize": "main", "size": [600, 400]},
      {"state": "state.json"},
      {"call": "setWindowBackdropRegions", "args": {"window": "main", "rects": [], "count": 0}},
      {"state": "cleared.json"}
    ]})");
  auto out = folder_ / "out";
  auto run = play(scene, out);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char *line :
       {"timeline[0] setWindowBackdropRegions(window: main, rects: [0, 0, 120, 0], count: 1) -> "
        "false (the window has neither a backdrop of enableWindowVibrancy nor glass)",
        "timeline[2] setWindowBackdropRegions(window: main, rects: [0, 0, 120, 0, 120, 0, 0, 30], "
        "count: 2) -> true  opaque no, background coloured, title bar transparent; backdrop "
        "shown within 2 region(s) from the content's top left: (0, 0, 120 × 320) (120, 0, 360 × "
        "30)",
        "backdrop shown everywhere it is"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;

  auto state = nlohmann::json::parse(readFile(out / "state.json"));
  EXPECT_EQ(state["windows"][0]["backdropRegions"],
            nlohmann::json::parse("[[0, 0, 120, 400], [120, 0, 480, 30]]"))
      << "a sidebar as tall as the window, a strip as wide";
  auto cleared = nlohmann::json::parse(readFile(out / "cleared.json"));
  EXPECT_TRUE(cleared["windows"][0]["backdropRegions"].is_null());
}
