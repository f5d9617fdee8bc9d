#include "GlowCall.h"
#include "SceneFolder.h"

#include <nlohmann/json.hpp>

using json = nlohmann::json;

namespace {

const json &glowOf(const json &state, const char *name) {
  for (auto &window : state["windows"])
    if (window["name"] == name)
      return window["glow"];
  static const json none;
  ADD_FAILURE() << "no window " << name << " in " << state.dump();
  return none;
}

} // namespace

// A user's title-bar drag holds the main thread in the drag's own event loop:
// the glow goes on drawing through it, and never makes it wait for a drawable.
TEST_F(SceneFolder, AUserDragOfAWindowWithAnAnimatedGlowNeverWaitsForADrawable) {
  auto scene = writeScene(R"({
    "screens": [{"frame": [0, 0, 900, 700], "scale": 1, "refreshRate": 120}],
    "windows": {"main": {"frame": [100, 100, 400, 300], "webView": false}},
    "timeline": [
      )" + glowCall("main", true) +
                          R"(,
      {"wait": 0.4},
      {"state": "before.json"},
      {"drag": "main", "from": [200, 310], "by": [120, -40]},
      {"drag": "main", "from": [200, 310], "by": [-60, 90]},
      {"state": "after.json"},
      {"wait": 0.5},
      {"state": "later.json"}
    ]})");
  auto out = folder_ / "out";
  auto run = play(scene, out);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("frame (100, 100, 400 × 328) → (220, 60, 400 × 328)"),
            std::string::npos)
      << run.output;
  auto before = glowOf(json::parse(readFile(out / "before.json")), "main");
  auto after = glowOf(json::parse(readFile(out / "after.json")), "main");
  EXPECT_GT(after["framesDrawn"].get<int>(), before["framesDrawn"].get<int>())
      << "the glow follows the window as it is dragged";
  EXPECT_EQ(after["mainThreadDrawableWaits"], 0);
  EXPECT_TRUE(after["animating"].get<bool>());

  auto later = json::parse(readFile(out / "later.json"));
  EXPECT_EQ(later["screens"][0]["refreshRate"], 120);
  EXPECT_NEAR(glowOf(later, "main")["framesDrawn"].get<int>() - after["framesDrawn"].get<int>(), 60,
              1)
      << "a frame at each of the display's refreshes";
}

TEST_F(SceneFolder, ReduceMotionAndLowPowerModeStepsSetTheGlowsRate) {
  auto scene = writeScene(R"({
    "screens": [{"frame": [0, 0, 900, 700], "scale": 1}],
    "windows": {"main": {"frame": [100, 100, 400, 300], "webView": false}},
    "timeline": [
      )" + glowCall("main", true) +
                          R"(,
      {"wait": 0.4},
      {"state": "a.json"},
      {"lowPowerMode": true},
      {"state": "b.json"},
      {"reduceMotion": true},
      {"wait": 0.1},
      {"state": "c.json"},
      {"reduceMotion": false},
      {"lowPowerMode": false},
      {"wait": 0.1},
      {"state": "d.json"}
    ]})");
  auto out = folder_ / "out";
  auto run = play(scene, out);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(run.output.find("timeline[3] Low Power Mode on"), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("timeline[5] Reduce Motion on"), std::string::npos) << run.output;
  auto rate = [&](const char *file) {
    return glowOf(json::parse(readFile(out / file)), "main")["framesPerSecond"].get<double>();
  };
  EXPECT_EQ(rate("a.json"), 60);
  EXPECT_EQ(rate("b.json"), 30);
  EXPECT_EQ(rate("c.json"), 0) << "standing still";
  EXPECT_EQ(rate("d.json"), 60);
}
