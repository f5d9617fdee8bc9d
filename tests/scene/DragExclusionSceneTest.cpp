#include "SceneFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

using DragExclusionScene = SceneFolder;

TEST_F(DragExclusionScene, HolesAreLoggedKeptInTheStateAndLetAClickThrough) {
  // The content is 480 × 320 under a 28-point title bar; the strip is the
  // content's top 40 points, its hole 100 to 200 points from the left.
  auto scene = writeScene(R"({
    "windows": {"main": {"frame": [200, 200, 480, 320]}},
    "timeline": [
      {"call": "setNativeWindowDragRegion", "args": {"window": "main", "leftInset": 0, "height": 40}},
      {"call": "setNativeWindowDragExclusions",
       "args": {"window": "main", "rects": [100, 0, 100, 40], "count": 1}},
      {"drag": "main", "from": [150, 300], "by": [20, -10]},
      {"drag": "main", "from": [300, 300], "by": [20, -10]},
      {"call": "traffic_lights_apply_button",
       "args": {"window_id": "main", "button": 0, "opacity": 0.45,
                "translate_x": 0, "translate_y": 0, "scale": 1}},
      {"call": "setWindowTrafficLightsPosition", "args": {"window": "main", "x": 18, "y": 20}},
      {"state": "state.json"}
    ]})");
  auto out = folder_ / "out";
  auto run = play(scene, out);
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char *line :
       {"timeline[1] setNativeWindowDragExclusions(window: main, rects: [100, 0, 100, 40], "
        "count: 1) -> true  drag strip (0, 280, 480 × 40) in front, 1 hole(s) from the content's "
        "top left: (100, 0, 100 × 40)",
        "timeline[2] drag main from [150, 300] by [20, -10]: mouse down on WKWebView; nothing "
        "changed",
        "timeline[3] drag main from [300, 300] by [20, -10]: mouse down on VantorNativeDragView",
        "row at x 18, centre 20 below the top"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;

  auto state = nlohmann::json::parse(readFile(out / "state.json"));
  auto &window = state["windows"][0];
  EXPECT_EQ(window["dragExclusions"], nlohmann::json::parse("[[100, 0, 100, 40]]"));
  EXPECT_EQ(window["buttons"][0]["opacity"].dump(), "0.45");
  auto &container = window["titlebarContainer"];
  ASSERT_TRUE(container.is_array()) << window.dump();
  EXPECT_EQ(container[2], window["frame"][2]) << "across the top";
  // The first drag went down in the hole, onto the web view, and left the
  // window; the second moved it.
  EXPECT_EQ(window["frame"][0], 220);
}
