#include "SceneFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

using TitlebarHoverScene = SceneFolder;

// The window is 348 points tall; the row is placed 20 points below its top,
// from 100 points in. In full screen the title bar is the toolbar window's,
// just above the 1117-point screen.
TEST_F(TitlebarHoverScene, TheHoverIsLoggedKeptInTheStateAndFollowsTheRow) {
  auto scene = writeScene(R"({
    "windows": {"main": {"frame": [200, 200, 480, 320]}},
    "timeline": [
      {"call": "setWindowTrafficLightsPosition", "args": {"window": "main", "x": 100, "y": 20}},
      {"hover": "main", "at": [150, 328]},
      {"state": "state.json"},
      {"hover": "main", "at": [10, 328]},
      {"fullscreen": "main", "on": true},
      {"hover": "main", "at": [10, 1131]},
      {"fullscreen": "main", "on": false},
      {"hover": "main", "at": [150, 328]}
    ]})");
  auto out = folder_ / "out";
  auto run = play(scene, out);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char *line :
       {"timeline[1] hover main at [150, 328]: glyphs shown on close, miniaturize, zoom",
        "timeline[3] hover main at [10, 328]: no button shows its glyphs",
        "timeline[5] hover main at [10, 1131]: glyphs shown on close, miniaturize, zoom",
        "timeline[7] hover main at [150, 328]: glyphs shown on close, miniaturize, zoom"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;

  auto state = nlohmann::json::parse(readFile(out / "state.json"));
  for (auto &button : state["windows"][0]["buttons"])
    EXPECT_EQ(button["hover"], true) << button.dump();
}

TEST_F(TitlebarHoverScene, AHoverStepNeedsAPoint) {
  auto scene = writeScene(R"({
    "windows": {"main": {"frame": [200, 200, 480, 320]}},
    "timeline": [{"hover": "main", "at": [150]}]})");
  auto run = play(scene, folder_ / "out");
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.output.find("timeline[0].at: expected [x, y]"), std::string::npos) << run.output;
}
