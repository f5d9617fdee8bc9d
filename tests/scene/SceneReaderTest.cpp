#include "SceneReader.h"
#include "appkit/NSWindow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A scene with one window and the given timeline steps.
std::string withTimeline(const std::string &steps) {
  return R"({"windows": {"main": {"frame": [100, 100, 640, 400]}}, "timeline": [)" + steps + "]}";
}

struct BadScene {
  std::string text;
  std::string message;
};

class SceneReaderRejects : public ::testing::TestWithParam<BadScene> {};

TEST_P(SceneReaderRejects, NamingThePlace) {
  try {
    readSceneText(GetParam().text, "scene.json");
    FAIL() << "accepted " << GetParam().text;
  } catch (const SceneError &error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(
    BadScenes, SceneReaderRejects,
    ::testing::Values(
        BadScene{"{\"windows\": ", "scene.json: not valid JSON ("
                                   "[json.exception.parse_error.101] parse error at line 1, "
                                   "column 13: syntax error while parsing value - unexpected "
                                   "end of input; expected '[', '{', or a literal)"},
        BadScene{"[]", "scene: expected an object"},
        BadScene{R"({"timeline": []})", "scene: missing \"windows\""},
        BadScene{R"({"windows": {"main": {"frame": [0, 0, 10, 10]}}})",
                 "scene: missing \"timeline\""},
        BadScene{R"({"windows": {}, "timeline": []})", "windows: expected at least one window"},
        BadScene{R"({"windows": {"main": {"frame": [0, 0, 9, 9], "webView": 1}}, "timeline": []})",
                 "windows.main.webView: expected true, false or [x, y, width, height]"},
        BadScene{R"({"windows": {"main": {"frame": [0, 0, 9, 9], "webView": [0, 0, 0, 9]}},
                    "timeline": []})",
                 "windows.main.webView[2]: expected a number greater than 0"},
        BadScene{R"({"windows": {"main": {"frame": [0, 0, 0, 10]}}, "timeline": []})",
                 "windows.main.frame[2]: expected a number greater than 0"},
        BadScene{R"({"windows": {"main": {"frame": [0, 0]}}, "timeline": []})",
                 "windows.main.frame: expected [x, y, width, height]"},
        BadScene{R"({"windows": {"main": {"frame": [0, 0, 9, 9], "size": 3}}, "timeline": []})",
                 "windows.main.size: unknown field"},
        BadScene{withTimeline(R"({"systemAppearance": "grey"})"),
                 "timeline[0].systemAppearance: expected \"light\" or \"dark\""},
        BadScene{withTimeline(R"({"systemAppearance": true})"),
                 "timeline[0].systemAppearance: expected a string"},
        BadScene{withTimeline(R"({"systemVersion": "15"})"),
                 "timeline[0].systemVersion: expected a version such as \"15.5\""},
        BadScene{withTimeline(R"({"systemVersion": "15.5.1.2"})"),
                 "timeline[0].systemVersion: expected a version such as \"15.5\""},
        BadScene{withTimeline(R"({"systemVersion": "26.x"})"),
                 "timeline[0].systemVersion: expected a version such as \"15.5\""},
        BadScene{withTimeline(R"({"systemVersion": "1000.0"})"),
                 "timeline[0].systemVersion: expected a version such as \"15.5\""},
        BadScene{R"({"systemVersion": "15", "windows": {"main": {"frame": [100, 100, 640, 400]}},
                    "timeline": []})",
                 "systemVersion: expected a version such as \"15.5\""},
        BadScene{withTimeline(R"({"systemVersion": 15.5})"),
                 "timeline[0].systemVersion: expected a string"},
        BadScene{withTimeline(R"({"call": "setWindowRadius", "args": {}})"),
                 "timeline[0].call: unknown export \"setWindowRadius\""},
        BadScene{withTimeline(R"({"wait": 1}, {"call": "setWindowCornerRadius",
                                 "args": {"window": "main", "radius": "12"}})"),
                 "timeline[1].args.radius: expected a number"},
        BadScene{withTimeline(R"({"call": "setWindowCornerRadius", "args": {"window": "main"}})"),
                 "timeline[0].args: missing \"radius\""},
        BadScene{withTimeline(R"({"call": "setWindowCornerRadius",
                                 "args": {"window": "main", "radius": 4, "radios": 2}})"),
                 "timeline[0].args.radios: not a parameter of setWindowCornerRadius"},
        BadScene{withTimeline(R"({"call": "ensureWindowShadow", "args": {"window": "other"}})"),
                 "timeline[0].args.window: no window named \"other\""},
        BadScene{withTimeline(R"({"call": "setWebViewInspectable",
                                 "args": {"window": "main", "inspectable": 1}})"),
                 "timeline[0].args.inspectable: expected true or false"},
        BadScene{withTimeline(R"({"call": "traffic_lights_set_button_enabled",
                                 "args": {"window_id": "main", "button": 1.5, "enabled": 0}})"),
                 "timeline[0].args.button: expected a whole number that fits in 32 bits"},
        BadScene{withTimeline(R"({"call": "traffic_lights_apply_button",
                                 "args": {"window_id": true, "button": 0, "opacity": 1,
                                          "translate_x": 0, "translate_y": 0, "scale": 1}})"),
                 "timeline[0].args.window_id: expected a window's name or a window number"},
        BadScene{withTimeline(R"({"call": "setNativeWindowDragExclusions",
                                 "args": {"window": "main", "rects": [0, 0, 10], "count": 1}})"),
                 "timeline[0].args.rects: expected an array of numbers, four for each rectangle"},
        BadScene{withTimeline(R"({"call": "setNativeWindowDragExclusions",
                                 "args": {"window": "main", "rects": [0, 0, 10, "9"],
                                          "count": 1}})"),
                 "timeline[0].args.rects[3]: expected a number"},
        BadScene{withTimeline(R"({"call": "setNativeWindowDragExclusions",
                                 "args": {"window": "main", "rects": [0, 0, 10, 10],
                                          "count": 2}})"),
                 "timeline[0].args.count: more rectangles than timeline[0].args.rects holds"},
        BadScene{withTimeline(R"({"wait": -1})"),
                 "timeline[0].wait: expected a number greater than 0"},
        BadScene{withTimeline(R"({"screenshot": "../up.png"})"),
                 "timeline[0].screenshot: expected a file name ending in .png, without a folder"},
        BadScene{withTimeline(R"({"screenshot": "a.png"}, {"screenshot": "a.png"})"),
                 "timeline[1].screenshot: \"a.png\" is written by an earlier step"},
        BadScene{withTimeline(R"({"animation": "glow.webp"})"), "timeline[0]: missing \"seconds\""},
        BadScene{withTimeline(R"({"animation": "glow.webp", "seconds": 2, "window": "x"})"),
                 "timeline[0].window: no window named \"x\""},
        BadScene{withTimeline(R"({"animation": "glow.webp", "seconds": 600, "fps": 60})"),
                 "timeline[0]: more than 3600 frames"},
        BadScene{withTimeline(R"({"sleep": 1})"),
                 "timeline[0]: expected one of \"call\", \"wait\", \"screenshot\", "
                 "\"animation\", \"resize\", \"move\", \"zoom\", \"fullscreen\", "
                 "\"miniaturize\", \"close\", \"reopen\", \"drag\", \"hover\", \"activate\", "
                 "\"systemAppearance\", \"reduceMotion\", \"lowPowerMode\", \"systemVersion\", "
                 "\"cover\", \"style\", "
                 "\"screenScale\", \"state\", \"drawable\""},
        BadScene{withTimeline(R"({"close": "main"},
                                 {"call": "ensureWindowShadow", "args": {"window": "main"}})"),
                 "timeline[1].args.window: window \"main\" is closed here (by timeline[0])"},
        BadScene{withTimeline(R"({"close": "main"}, {"reopen": "main"}, {"close": "main"},
                                 {"zoom": "main"})"),
                 "timeline[3].zoom: window \"main\" is closed here (by timeline[2])"},
        BadScene{withTimeline(R"({"reopen": "main"})"),
                 "timeline[0].reopen: window \"main\" is open here"},
        BadScene{withTimeline(R"({"cover": "main", "by": "main"})"),
                 "timeline[0].by: a window cannot cover itself"},
        BadScene{withTimeline(R"({"drag": "main", "from": [1], "by": [0, 0]})"),
                 "timeline[0].from: expected [x, y]"},
        BadScene{withTimeline(R"({"resize": "main", "size": [0, 10]})"),
                 "timeline[0].size[0]: expected a number greater than 0"},
        BadScene{withTimeline(R"({"fullscreen": "main", "on": 1})"),
                 "timeline[0].on: expected true or false"},
        BadScene{withTimeline(R"({"style": "main", "set": ["borderless", "titled"]})"),
                 "timeline[0].set: \"borderless\" stands alone"},
        BadScene{withTimeline(R"({"style": "main", "set": ["titled"], "on": true})"),
                 "timeline[0].on: unknown field"},
        BadScene{withTimeline(R"({"screenScale": 1, "scale": 2})"),
                 "timeline[0].screenScale: expected the index of a screen, 0 to 0"},
        BadScene{withTimeline(R"({"screenshot": "a.png", "screen": -1})"),
                 "timeline[0].screen: expected the index of a screen, 0 to 0"},
        BadScene{withTimeline(R"({"state": "state.txt"})"),
                 "timeline[0].state: expected a file name ending in .json, without a folder"},
        BadScene{withTimeline(R"({"drawable": "main", "file": "a.png"}, {"screenshot": "a.png"})"),
                 "timeline[1].screenshot: \"a.png\" is written by an earlier step"},
        BadScene{R"({"windows": {"main": {"frame": [0, 0, 9, 9], "style": ["titled", "glass"]}},
                    "timeline": []})",
                 "windows.main.style[1]: unknown style \"glass\"; expected titled, closable, "
                 "miniaturizable, resizable, fullSizeContentView or borderless"},
        BadScene{
            R"({"windows": {"main": {"frame": [0, 0, 9, 9], "style": ["borderless", "titled"]}},
                    "timeline": []})",
            "windows.main.style: \"borderless\" stands alone"},
        BadScene{
            R"({"windows": {"main": {"frame": [0, 0, 9, 9], "style": ["borderless"],
                                          "titlebar": "transparent"}}, "timeline": []})",
            "windows.main.titlebar: the window has no title bar (its style is not \"titled\")"},
        BadScene{R"({"windows": {"main": {"frame": [0, 0, 9, 9], "titlebar": "clear"}},
                    "timeline": []})",
                 "windows.main.titlebar: expected \"transparent\", \"hidden\" or both in an array"},
        BadScene{R"({"windows": {"main": {"frame": [0, 0, 9, 9], "style": ["titled"]}},
                    "timeline": [{"resize": "main", "size": [5, 5], "live": true}]})",
                 "timeline[0].resize: window \"main\" is not resizable, so its corner cannot be "
                 "dragged"},
        BadScene{R"({"windows": {"main": {"frame": [0, 0, 9, 9]}},
                    "timeline": [{"zoom": "main", "option": 1}]})",
                 "timeline[0].option: expected true or false"},
        BadScene{R"({"windows": {"main": {"frame": [0, 0, 9, 9], "style": ["borderless"]}},
                    "timeline": [{"zoom": "main"}]})",
                 "timeline[0].zoom: window \"main\" is not titled, so it has no zoom button"},
        BadScene{R"({"screens": [{"frame": [10, 0, 800, 600], "scale": 1}],
                    "windows": {"main": {"frame": [0, 0, 9, 9]}}, "timeline": []})",
                 "screens[0].frame: the main screen lies at the origin: [0, 0, width, height]"},
        BadScene{R"({"screens": [{"frame": [0, 0, 800, 600], "scale": 1},
                                 {"frame": [700, 0, 800, 600], "scale": 1}],
                    "windows": {"main": {"frame": [0, 0, 9, 9]}}, "timeline": []})",
                 "screens[1].frame: overlaps screens[0]"},
        BadScene{R"({"screens": [{"frame": [0, 0, 800, 600], "scale": 0}],
                    "windows": {"main": {"frame": [0, 0, 9, 9]}}, "timeline": []})",
                 "screens[0].scale: expected a backing scale above 0 and at most 4"}));

TEST(SceneReader, ReadsTheStepsOfAUserAndARuntime) {
  Scene scene = readSceneText(
      R"({"screens": [{"frame": [0, 0, 1440, 900], "scale": 2},
                      {"frame": [1440, 0, 1920, 1080], "scale": 1}],
          "windows": {"main": {"frame": [100, 100, 640, 400],
                               "style": ["titled", "resizable", "fullSizeContentView"],
                               "titlebar": ["transparent", "hidden"]},
                      "other": {"frame": [0, 0, 300, 200], "titlebar": "hidden"}},
          "timeline": [{"resize": "main", "size": [500, 300], "live": true},
                       {"move": "main", "origin": [10, 20]},
                       {"zoom": "main", "option": true},
                       {"fullscreen": "main", "on": true},
                       {"miniaturize": "other", "on": false},
                       {"close": "other"},
                       {"reopen": "other"},
                       {"drag": "main", "from": [5, 6], "by": [-7, 8]},
                       {"activate": false},
                       {"systemAppearance": "dark"},
                       {"systemVersion": "15.5.1"},
                       {"cover": "main", "by": "other"},
                       {"screenScale": 1, "scale": 1.5},
                       {"state": "state.json"},
                       {"drawable": "main", "file": "glow.png"},
                       {"screenshot": "second.png", "screen": 1}]})",
      "scene.json");
  ASSERT_EQ(scene.screens.size(), 2u);
  EXPECT_EQ(scene.screens[1].frame, NSMakeRect(1440, 0, 1920, 1080));
  EXPECT_EQ(scene.screens[1].scale, 1);
  auto &main = scene.windows[0];
  EXPECT_EQ(main.style, NSWindowStyleMaskTitled | NSWindowStyleMaskResizable |
                            NSWindowStyleMaskFullSizeContentView);
  EXPECT_TRUE(main.titlebarTransparent);
  EXPECT_TRUE(main.titleHidden);
  auto &other = scene.windows[1];
  EXPECT_EQ(other.style, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                             NSWindowStyleMaskMiniaturizable | NSWindowStyleMaskResizable);
  EXPECT_FALSE(other.titlebarTransparent);
  EXPECT_TRUE(other.titleHidden);

  ASSERT_EQ(scene.timeline.size(), 16u);
  auto &resize = std::get<SceneResize>(scene.timeline[0].action);
  EXPECT_EQ(resize.contentSize, NSMakeSize(500, 300));
  EXPECT_TRUE(resize.live);
  EXPECT_EQ(std::get<SceneMove>(scene.timeline[1].action).origin, NSMakePoint(10, 20));
  EXPECT_EQ(std::get<SceneZoom>(scene.timeline[2].action).window, 0u);
  EXPECT_TRUE(std::get<SceneZoom>(scene.timeline[2].action).option);
  EXPECT_TRUE(std::get<SceneFullScreen>(scene.timeline[3].action).on);
  EXPECT_FALSE(std::get<SceneMiniaturize>(scene.timeline[4].action).on);
  EXPECT_EQ(std::get<SceneClose>(scene.timeline[5].action).window, 1u);
  EXPECT_EQ(std::get<SceneReopen>(scene.timeline[6].action).window, 1u);
  auto &drag = std::get<SceneDrag>(scene.timeline[7].action);
  EXPECT_EQ(drag.from, NSMakePoint(5, 6));
  EXPECT_EQ(drag.by, NSMakePoint(-7, 8));
  EXPECT_FALSE(std::get<SceneActivate>(scene.timeline[8].action).active);
  EXPECT_TRUE(std::get<SceneSystemAppearance>(scene.timeline[9].action).dark);
  auto &version = std::get<SceneSystemVersion>(scene.timeline[10].action);
  EXPECT_EQ(version.major, 15);
  EXPECT_EQ(version.minor, 5);
  EXPECT_EQ(version.patch, 1);
  auto &cover = std::get<SceneCover>(scene.timeline[11].action);
  EXPECT_EQ(cover.window, 0u);
  EXPECT_EQ(cover.by, 1u);
  auto &scale = std::get<SceneScreenScale>(scene.timeline[12].action);
  EXPECT_EQ(scale.screen, 1u);
  EXPECT_EQ(scale.scale, 1.5);
  EXPECT_EQ(std::get<SceneState>(scene.timeline[13].action).file, "state.json");
  EXPECT_EQ(std::get<SceneDrawable>(scene.timeline[14].action).file, "glow.png");
  EXPECT_EQ(std::get<SceneScreenshot>(scene.timeline[15].action).screen, 1u);
}

TEST(SceneReader, WithoutScreensTheSceneHasThePlatformsOne) {
  Scene scene = readSceneText(withTimeline(R"({"screenshot": "a.png", "screen": 0})"), "s.json");
  EXPECT_TRUE(scene.screens.empty());
  EXPECT_EQ(scene.windows[0].style, NSWindowStyleMaskTitled | NSWindowStyleMaskClosable |
                                        NSWindowStyleMaskMiniaturizable |
                                        NSWindowStyleMaskResizable);
}

TEST(SceneReader, ReadsEveryKindOfStep) {
  Scene scene = readSceneText(
      withTimeline(R"({"call": "setWindowCornerRadius", "args": {"window": "main", "radius": 12}},
                      {"call": "traffic_lights_apply_button",
                       "args": {"window_id": 4211, "button": 2, "opacity": 0.5,
                                "translate_x": 3, "translate_y": -1, "scale": 1.5}},
                      {"call": "traffic_lights_main_window_id"},
                      {"wait": 0.25},
                      {"screenshot": "corners.png"},
                      {"animation": "glow.webp", "seconds": 2, "fps": 15, "window": "main",
                       "margin": 20, "scale": 2})"),
      "scene.json");
  ASSERT_EQ(scene.windows.size(), 1u);
  EXPECT_EQ(scene.windows[0].contentRect, NSMakeRect(100, 100, 640, 400));
  ASSERT_EQ(scene.timeline.size(), 6u);

  auto &corners = std::get<SceneCall>(scene.timeline[0].action);
  EXPECT_EQ(corners.target->name, "setWindowCornerRadius");
  EXPECT_EQ(corners.arguments[0].window, 0u);
  EXPECT_EQ(corners.arguments[1].value.number, 12);

  auto &button = std::get<SceneCall>(scene.timeline[1].action);
  EXPECT_FALSE(button.arguments[0].window);
  EXPECT_EQ(button.arguments[0].value.integer, 4211);
  EXPECT_EQ(button.arguments[5].value.number, 1.5);
  EXPECT_TRUE(std::get<SceneCall>(scene.timeline[2].action).arguments.empty());

  EXPECT_EQ(std::get<SceneWait>(scene.timeline[3].action).seconds, 0.25);
  EXPECT_EQ(std::get<SceneScreenshot>(scene.timeline[4].action).file, "corners.png");
  auto &animation = std::get<SceneAnimation>(scene.timeline[5].action);
  EXPECT_EQ(animation.file, "glow.webp");
  EXPECT_EQ(animation.framesPerSecond, 15);
  EXPECT_EQ(animation.window, 0u);
  EXPECT_EQ(animation.margin, 20);
  EXPECT_EQ(animation.scale, 2);
  EXPECT_EQ(scene.timeline[5].place, "timeline[5]");
}

TEST(SceneReader, KeepsTheWindowsInTheFilesOrder) {
  Scene scene = readSceneText(R"({"windows": {"zeta": {"frame": [0, 0, 9, 9]},
                                               "alpha": {"frame": [0, 0, 9, 9]}},
                                  "timeline": []})",
                              "scene.json");
  ASSERT_EQ(scene.windows.size(), 2u);
  EXPECT_EQ(scene.windows[0].name, "zeta");
  EXPECT_EQ(scene.windows[1].name, "alpha");
}

TEST(SceneReader, WebViewFillsTheContentUnlessPlacedOrLeftOut) {
  Scene scene = readSceneText(R"({"windows": {"full": {"frame": [50, 60, 640, 400]},
                                               "placed": {"frame": [0, 0, 640, 400],
                                                          "webView": [200, 0, 440, 400]},
                                               "none": {"frame": [0, 0, 9, 9], "webView": false}},
                                  "timeline": []})",
                              "scene.json");
  ASSERT_EQ(scene.windows.size(), 3u);
  EXPECT_EQ(scene.windows[0].webView, NSMakeRect(0, 0, 640, 400));
  EXPECT_EQ(scene.windows[1].webView, NSMakeRect(200, 0, 440, 400));
  EXPECT_FALSE(scene.windows[2].webView);
}

TEST(SceneReader, KnowsAllNineteenExports) {
  for (const char *name :
       {"enableWindowVibrancy", "setWindowBackgroundColor", "ensureWindowShadow",
        "setWindowTrafficLightsPosition", "setWindowCornerRadius", "setWindowContentMinSize",
        "setWebViewInspectable", "performWindowZoom", "setNativeWindowDragRegion", "setWindowGlow",
        "traffic_lights_main_window_id", "traffic_lights_apply_button",
        "traffic_lights_set_button_enabled", "setWindowVibrancyMaterial", "disableWindowVibrancy",
        "setWindowAppearance", "traffic_lights_set_button_hidden", "setWindowGlassEffect",
        "disableWindowGlassEffect"})
    EXPECT_NE(findSceneExport(name), nullptr) << name;
  EXPECT_EQ(findSceneExport("setWindowGlow")->parameters.size(), 27u);
  EXPECT_EQ(findSceneExport("setWindowGlow")->parameters[2].first, "red0");
  EXPECT_EQ(findSceneExport("setWindowGlow")->parameters[26].first, "fadeOut");
  EXPECT_FALSE(findSceneExport("setWindowGlassEffect")->booleanResult);
  EXPECT_TRUE(findSceneExport("disableWindowGlassEffect")->booleanResult);
}

TEST(SceneReader, UnreadableFileIsNamed) {
  try {
    readSceneFile("/nonexistent/scene.json");
    FAIL();
  } catch (const SceneError &error) {
    EXPECT_EQ(std::string(error.what()),
              "/nonexistent/scene.json: cannot read the scene file (No such file or directory)");
  }
}

struct UnreadFile {
  const char *name;
  // Makes the file in folder and gives its path.
  std::string (*make)(const fs::path &folder);
  const char *reason;
};

const UnreadFile kUnreadFiles[] = {
    {"Folder", [](const fs::path &folder) { return folder.string(); }, "it is a folder"},
    {"Device", [](const fs::path &) { return std::string("/dev/zero"); },
     "it is not a regular file"},
    // Nobody writes to it, so reading would wait for ever.
    {"Pipe",
     [](const fs::path &folder) {
       auto path = folder / "pipe.json";
       mkfifo(path.c_str(), 0600);
       return path.string();
     },
     "it is not a regular file"},
    {"LargerThan16MiB",
     [](const fs::path &folder) {
       auto path = folder / "large.json";
       std::ofstream(path) << "{}";
       fs::resize_file(path, kLargestSceneFile + 1);
       return path.string();
     },
     "it is larger than 16 MiB"},
};

class SceneFileRefused : public ::testing::TestWithParam<UnreadFile> {};

TEST_P(SceneFileRefused, Unread) {
  std::string pattern = (fs::path(::testing::TempDir()) / "unread-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  std::string path = GetParam().make(pattern);
  try {
    readSceneFile(path);
    FAIL() << "read " << path;
  } catch (const SceneError &error) {
    EXPECT_EQ(std::string(error.what()),
              path + ": cannot read the scene file (" + GetParam().reason + ")");
  }
  fs::remove_all(pattern);
}

INSTANTIATE_TEST_SUITE_P(NotAScene, SceneFileRefused, ::testing::ValuesIn(kUnreadFiles),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SceneReader, ReadsAFileOf16MiB) {
  std::string pattern = (fs::path(::testing::TempDir()) / "large-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  auto path = fs::path(pattern) / "scene.json";
  std::string text = R"({"windows": {"main": {"frame": [0, 0, 9, 9]}}, "timeline": []})";
  text.resize(kLargestSceneFile, ' ');
  std::ofstream(path) << text;
  EXPECT_EQ(readSceneFile(path).windows.size(), 1u);
  fs::remove_all(pattern);
}

} // namespace
