#include "SceneFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <string>

using SceneOnASystem = SceneFolder;

// The system the scene names at its top is the one its windows are made on.
TEST_F(SceneOnASystem, ASceneStartsOnTheSystemItNames) {
  auto scene = writeScene(R"({
    "systemVersion": "15.5",
    "windows": {"main": {"frame": [200, 200, 480, 320]}},
    "timeline": [{"state": "state.json"}]})");
  auto out = folder_ / "out";
  auto run = play(scene, out);
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.rfind("system version 15.5\n", 0), 0u) << run.output;
  auto state = nlohmann::json::parse(readFile(out / "state.json"));
  EXPECT_EQ(state["systemVersion"], "15.5");
}

// The title bar the scene's windows get is its system's: the buttons' left
// edges and sizes in the state.
TEST_F(SceneOnASystem, ItsWindowsHaveThatSystemsTitleBar) {
  struct Case {
    const char *version;
    double x[3];
    double width;
  };
  for (const Case &c : {Case{"15.5", {7, 27, 47}, 14}, Case{"26.0", {7, 30, 53}, 16}}) {
    auto scene = writeScene(std::string(R"({"systemVersion": ")") + c.version + R"(",
      "windows": {"main": {"frame": [200, 200, 480, 320]}},
      "timeline": [{"state": "state.json"}]})");
    auto out = folder_ / c.version;
    auto run = play(scene, out);
    ASSERT_EQ(run.status, 0) << run.output;
    auto buttons = nlohmann::json::parse(readFile(out / "state.json"))["windows"][0]["buttons"];
    ASSERT_EQ(buttons.size(), 3u) << buttons;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(buttons[i]["frame"][0], c.x[i]) << c.version << " button " << i;
      EXPECT_EQ(buttons[i]["frame"][2], c.width) << c.version << " button " << i;
    }
  }
}
