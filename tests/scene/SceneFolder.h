#pragma once

#include "CommandRun.h"
#include "FileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

// The host run on scenes written into a temporary folder of the test's own.
class SceneFolder : public ::testing::Test {
protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::path(::testing::TempDir()) / "scene-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::filesystem::path writeScene(const std::string &text, const char *name = "scene.json") {
    auto path = folder_ / name;
    std::ofstream(path) << text;
    return path;
  }

  static CommandRun runHost(const std::string &arguments) {
    return runCommand(std::string(HOST_EXECUTABLE) + " " + arguments);
  }

  // Plays the scene into out, a folder of its own under the test's.
  CommandRun play(const std::filesystem::path &scene, const std::filesystem::path &out) {
    return runHost("--scene '" + scene.string() + "' --out '" + out.string() + "'");
  }

  std::filesystem::path folder_;
};
