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
