#include "SceneFolder.h"

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

// The main job's glass step, played on its window right after the system
// named, as a scene of its own.
json glassStepOnSystem(const char *version) {
  json job = json::parse(readFile(DEFAULT_SCENE));
  json step;
  for (auto &candidate : job["timeline"])
    if (candidate.value("call", "") == "setWindowGlassEffect")
      step = candidate;
  EXPECT_FALSE(step.is_null()) << "the main job has no glass step";
  return {{"windows", job["windows"]},
          {"timeline", json::array({{{"systemVersion", version}},
                                    step,
                                    {{"state", "state.json"}},
                                    {{"screenshot", "glass.png"}}})}};
}

struct SystemCase {
  const char *name;
  const char *version;
  int result;
};

void PrintTo(const SystemCase &c, std::ostream *os) { *os << c.name; }

class MainJobGlass : public SceneFolder, public ::testing::WithParamInterface<SystemCase> {
protected:
  json play() {
    auto scene = writeScene(glassStepOnSystem(GetParam().version).dump());
    run_ = SceneFolder::play(scene, folder_ / "out");
    EXPECT_EQ(run_.status, 0) << run_.output;
    json state = json::parse(readFile(folder_ / "out" / "state.json"));
    EXPECT_EQ(state["systemVersion"], GetParam().version);
    return state["windows"][0];
  }
  CommandRun run_;
};

} // namespace

TEST_P(MainJobGlass, GivesTheBestTheSystemHas) {
  json window = play();
  std::string told = "timeline[1] setWindowGlassEffect(window: main, style: 0, cornerRadius: 16, "
                     "red: 0.35, green: 0.55, blue: 1, alpha: 0.2) -> " +
                     std::to_string(GetParam().result);
  EXPECT_NE(run_.output.find(told), std::string::npos) << told << "\n" << run_.output;
  EXPECT_NE(
      run_.output.find(std::string("timeline[0] system version ") + GetParam().version + "\n"),
      std::string::npos)
      << run_.output;
  EXPECT_EQ(window["opaque"], false);
  EXPECT_EQ(window["titlebarTransparent"], true);
  json tint = json::array({0.35, 0.55, 1.0, 0.2});
  json frame = json::array({0, 0, 880, 560});
  if (GetParam().result == 2) {
    EXPECT_EQ(window["glass"],
              json({{"style", 0}, {"cornerRadius", 16}, {"tint", tint}, {"frame", frame}}));
    EXPECT_TRUE(window["vibrancy"].is_null());
    EXPECT_TRUE(window["tint"].is_null());
  } else {
    // The window background material, active, tinted with the glass's tint.
    EXPECT_TRUE(window["glass"].is_null());
    EXPECT_EQ(window["vibrancy"],
              json({{"frame", frame}, {"material", 12}, {"blendingMode", 0}, {"state", 1}}));
    EXPECT_EQ(window["tint"]["color"], tint);
  }
}

const SystemCase kSystems[] = {{"Tahoe", "26.0", 2}, {"Sequoia", "15.5", 1}};

INSTANTIATE_TEST_SUITE_P(Systems, MainJobGlass, ::testing::ValuesIn(kSystems),
                         [](const auto &info) { return std::string(info.param.name); });
