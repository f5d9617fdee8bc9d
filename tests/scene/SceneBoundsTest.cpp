#include "CommandRun.h"
#include "SceneReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace fs = std::filesystem;

namespace {

std::string withTimeline(const std::string &steps) {
  return R"({"windows": {"main": {"frame": [100, 100, 1000, 1000]}}, "timeline": [)" + steps + "]}";
}

std::string withFrame(const std::string &frame) {
  return R"({"windows": {"main": {"frame": )" + frame + R"(}}, "timeline": []})";
}

std::string buttonCall(const std::string &windowId, const std::string &button) {
  return withTimeline(R"({"call": "traffic_lights_apply_button", "args": {"window_id": )" +
                      windowId + R"(, "button": )" + button +
                      R"(, "opacity": 1, "translate_x": 0, "translate_y": 0, "scale": 1}})");
}

std::string screenshotNamed(const std::string &name) {
  return withTimeline(R"({"screenshot": ")" + name + R"("})");
}

const std::string kGlowOn =
    R"({"call": "setWindowGlow", "args": {"window": "main", "enabled": true,
        "red0": 1, "green0": 0, "blue0": 0, "alpha0": 1, "red1": 0, "green1": 1, "blue1": 0,
        "alpha1": 1, "red2": 0, "green2": 0, "blue2": 1, "alpha2": 1, "red3": 1, "green3": 1,
        "blue3": 1, "alpha3": 1, "padding": 20, "scale": 1, "radius": 10, "intensity": 1,
        "activity": 0.5, "speed": 1, "animated": true, "fadeIn": 0.3, "fadeOut": 0.3}})";

// A radius nested in arrays, the step's own four levels of objects and arrays
// around them.
std::string radiusInArrays(std::size_t depth) {
  return withTimeline(R"({"call": "setWindowCornerRadius", "args": {"window": "main", "radius": )" +
                      std::string(depth, '[') + std::string(depth, ']') + "}}");
}

std::string repeated(const std::string &text, std::size_t times) {
  std::string all;
  while (times--)
    all += text;
  return all;
}

// One window of 1000 points, the title bar on top, on a screen of the size
// given, at scale 1.
std::string onScreenOf(const std::string &size, const std::string &steps) {
  return R"({"screens": [{"frame": [0, 0, )" + size + R"(], "scale": 1}],
             "windows": {"main": {"frame": [0, 0, 1000, 1000]}}, "timeline": [)" +
         steps + "]}";
}

const std::string kWindowAnimatedAtScale2 =
    R"({"animation": "a.webp", "seconds": 1, "window": "main", "margin": 0, "scale": 2})";

struct HostileScene {
  const char *name;
  std::string text;
  std::string message;
};

const HostileScene kHostileScenes[] = {
    {"WaitBeyondADouble", withTimeline(R"({"wait": 1e400})"),
     "timeline[0].wait: a number beyond the range of a double"},
    {"FrameBeyondADouble", withFrame("[0, 0, -1e400, 10]"),
     "windows.main.frame[2]: a number beyond the range of a double"},
    {"UnsignedButton", buttonCall("\"main\"", "18446744073709551615"),
     "timeline[0].args.button: expected a whole number that fits in 32 bits"},
    {"UnsignedWindowNumber", buttonCall("18446744073709551615", "0"),
     "timeline[0].args.window_id: expected a whole number that fits in 32 bits"},
    {"ButtonAbove32Bits", buttonCall("\"main\"", "2147483648"),
     "timeline[0].args.button: expected a whole number that fits in 32 bits"},
    {"WindowNumberBelow32Bits", buttonCall("-2147483649", "0"),
     "timeline[0].args.window_id: expected a whole number that fits in 32 bits"},
    {"NulInAName", screenshotNamed("a\\u0000x.png"),
     "timeline[0].screenshot: expected a file name without control characters"},
    {"NewlineInAName", screenshotNamed("a\\nx.png"),
     "timeline[0].screenshot: expected a file name without control characters"},
    {"DotsInAName", screenshotNamed("a..png"),
     "timeline[0].screenshot: expected a file name without \"..\""},
    {"FolderInAName", screenshotNamed("x/a.png"),
     "timeline[0].screenshot: expected a file name ending in .png, without a folder"},
    {"NameOver255Bytes", screenshotNamed(std::string(252, 'a') + ".png"),
     "timeline[0].screenshot: expected a file name of at most 255 bytes"},
    {"WindowGivenTwice",
     R"({"windows": {"main": {"frame": [0, 0, 9, 9]}, "main": {"frame": [0, 0, 8, 8]}},
         "timeline": []})",
     "windows.main: given twice"},
    {"ArgumentGivenTwice", withTimeline(R"({"call": "setWindowCornerRadius",
                      "args": {"window": "main", "radius": 1, "radius": 2}})"),
     "timeline[0].args.radius: given twice"},
    {"TimelineGivenTwice",
     R"({"windows": {"main": {"frame": [0, 0, 9, 9]}}, "timeline": [], "timeline": []})",
     "timeline: given twice"},
    {"FrameWiderThanTheBound", withFrame("[0, 0, 10001, 10]"),
     "windows.main.frame[2]: expected at most 10000"},
    {"FrameTallerThanTheBoundWithItsTitleBar", withFrame("[0, 0, 10, 9973]"),
     "windows.main.frame[3]: expected at most 9972"},
    {"GlowingWindowOf20000", withFrame("[0, 0, 20000, 20000]"),
     "windows.main.frame[2]: expected at most 10000"},
    {"FrameFarOut", withFrame("[1e308, 0, 10, 10]"),
     "windows.main.frame[0]: expected a number from -10000 to 10000"},
    {"WebViewWiderThanTheBound",
     R"({"windows": {"main": {"frame": [0, 0, 9, 9], "webView": [0, 0, 20000, 9]}},
         "timeline": []})",
     "windows.main.webView[2]: expected at most 10000"},
    {"WaitOfABillionSeconds", withTimeline(kGlowOn + R"(, {"wait": 1e9})"),
     "timeline[1].wait: expected at most 3600 seconds"},
    {"WaitOf1e17", withTimeline(R"({"wait": 1e17})"),
     "timeline[0].wait: expected at most 3600 seconds"},
    {"AnimationBeyondWebP",
     withTimeline(R"({"animation": "a.webp", "seconds": 1, "window": "main", "scale": 20})"),
     "timeline[0]: an animation of 21600 x 22160 pixels; pictures take 1 to 16383 a side"},
    {"AnimationWithAHugeMargin",
     withTimeline(R"({"animation": "a.webp", "seconds": 1, "window": "main", "margin": 1e308})"),
     "timeline[0]: an animation of too many x too many pixels; pictures take 1 to 16383 a side"},
    {"AnimationOfLessThanAPixel",
     withTimeline(R"({"animation": "a.webp", "seconds": 1, "scale": 1e-9})"),
     "timeline[0]: an animation of 0 x 0 pixels; pictures take 1 to 16383 a side"},
    {"ScreenAnimationBeyondWebP",
     withTimeline(R"({"animation": "a.webp", "seconds": 1, "scale": 10})"),
     "timeline[0]: an animation of 17280 x 11170 pixels; pictures take 1 to 16383 a side"},
    {"ScreenAnimationOfTheScenesOwnScreen",
     onScreenOf("9000, 5000", R"({"animation": "a.webp", "seconds": 1, "scale": 2})"),
     "timeline[0]: an animation of 18000 x 10000 pixels; pictures take 1 to 16383 a side"},
    {"WindowAnimationAfterAResize",
     onScreenOf("2000, 2000",
                R"({"resize": "main", "size": [9000, 100]}, )" + kWindowAnimatedAtScale2),
     "timeline[1]: an animation of 18000 x 2056 pixels; pictures take 1 to 16383 a side"},
    {"WindowAnimationAfterAZoom",
     onScreenOf("9000, 6000", R"({"zoom": "main"}, )" + kWindowAnimatedAtScale2),
     "timeline[1]: an animation of 18000 x 12000 pixels; pictures take 1 to 16383 a side"},
    {"WindowAnimationAfterFullScreen",
     onScreenOf("9000, 6000", R"({"fullscreen": "main", "on": true},
                                 {"fullscreen": "main", "on": false}, )" +
                                  kWindowAnimatedAtScale2),
     "timeline[2]: an animation of 18000 x 12000 pixels; pictures take 1 to 16383 a side"},
    {"WindowAnimationAfterAZoomCall",
     onScreenOf("9000, 6000", R"({"call": "performWindowZoom", "args": {"window": "main"}}, )" +
                                  kWindowAnimatedAtScale2),
     "timeline[1]: an animation of 18000 x 12000 pixels; pictures take 1 to 16383 a side"},
    {"WindowAnimationAfterAMinimumSize",
     onScreenOf("2000, 2000", R"({"call": "setWindowContentMinSize",
                                  "args": {"window": "main", "width": 1e300, "height": 10}}, )" +
                                  kWindowAnimatedAtScale2),
     "timeline[1]: an animation of 20000 x 2056 pixels; pictures take 1 to 16383 a side"},
    {"WindowAnimationAfterADrag",
     onScreenOf("2000, 2000", R"({"drag": "main", "from": [990, 10], "by": [8000, -10]}, )" +
                                  kWindowAnimatedAtScale2),
     "timeline[1]: an animation of 18000 x 2076 pixels; pictures take 1 to 16383 a side"},
    {"ScreenshotBeyondTheBound", onScreenOf("9000, 5000", R"({"screenScale": 0, "scale": 2},
                                             {"screenshot": "a.png"})"),
     "timeline[1]: a screenshot of 18000 x 10000 pixels; pictures take 1 to 16383 a side"},
    {"ScreenshotOfAScreenBelowAPixel",
     onScreenOf("9000, 5000", R"({"screenScale": 0, "scale": 1e-9},
                                             {"screenshot": "a.png"})"),
     "timeline[1]: a screenshot of 0 x 0 pixels; pictures take 1 to 16383 a side"},
    {"ScreenshotOfAnotherScreen",
     R"({"screens": [{"frame": [0, 0, 100, 100], "scale": 1},
                     {"frame": [100, 0, 9000, 100], "scale": 2}],
         "windows": {"main": {"frame": [0, 0, 10, 10]}},
         "timeline": [{"screenshot": "a.png"}, {"screenshot": "b.png", "screen": 1}]})",
     "timeline[1]: a screenshot of 18000 x 200 pixels; pictures take 1 to 16383 a side"},
    {"PlayingLongerThanTwoHours", withTimeline(R"({"wait": 3600}, {"wait": 3599},
                                     {"animation": "a.webp", "seconds": 2, "fps": 1})"),
     "timeline[2]: the scene would play for more than 7200 seconds (its waits and animations "
     "together)"},
    {"MoreThan3600Frames", withTimeline(R"({"animation": "a.webp", "seconds": 31, "fps": 120})"),
     "timeline[0]: more than 3600 frames"},
    {"FpsAbove120", withTimeline(R"({"animation": "a.webp", "seconds": 1, "fps": 121})"),
     "timeline[0].fps: expected a number from 1 to 120"},
    {"NestedBeyondTheStack", radiusInArrays(200000),
     "timeline[0].args.radius" + repeated("[0]", 60) + ": nested deeper than 64 levels"},
    {"Nested65Levels", radiusInArrays(61),
     "timeline[0].args.radius" + repeated("[0]", 60) + ": nested deeper than 64 levels"},
    {"Nested64Levels", radiusInArrays(60), "timeline[0].args.radius: expected a number"},
    {"TopLevelNestedBeyondTheStack", std::string(200000, '[') + std::string(200000, ']'),
     repeated("[0]", 64) + ": nested deeper than 64 levels"},
    {"FpsBelow1", withTimeline(R"({"animation": "a.webp", "seconds": 1, "fps": 0.5})"),
     "timeline[0].fps: expected a number from 1 to 120"},
};

const HostileScene &hostileScene(const std::string &name) {
  for (auto &scene : kHostileScenes)
    if (scene.name == name)
      return scene;
  throw std::invalid_argument("no hostile scene " + name);
}

class SceneBounds : public ::testing::TestWithParam<HostileScene> {};

TEST_P(SceneBounds, RefuseTheSceneNamingThePlace) {
  try {
    readSceneText(GetParam().text, "scene.json");
    FAIL() << "accepted " << GetParam().text;
  } catch (const SceneError &error) {
    EXPECT_EQ(std::string(error.what()), GetParam().message);
  }
}

INSTANTIATE_TEST_SUITE_P(Hostile, SceneBounds, ::testing::ValuesIn(kHostileScenes),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SceneBoundsAtTheirLimits, AreAccepted) {
  Scene scene = readSceneText(
      R"({"windows": {"main": {"frame": [-10000, 10000, 10000, 9972],
                               "webView": [10000, -10000, 10000, 10000]}},
          "timeline": [
            {"wait": 3600},
            {"wait": 3569},
            {"call": "traffic_lights_apply_button",
             "args": {"window_id": 2147483647, "button": -2147483648, "opacity": 1,
                      "translate_x": 0, "translate_y": 0, "scale": 1}},
            {"screenshot": ")" +
          std::string(251, 'a') + R"(.png"},
            {"animation": "a.webp", "seconds": 30, "fps": 120, "scale": 9},
            {"animation": "b.webp", "seconds": 1, "fps": 1, "window": "main", "margin": 0,
             "scale": 1.6383}]})",
      "scene.json");
  EXPECT_EQ(scene.windows[0].contentRect, NSMakeRect(-10000, 10000, 10000, 9972));
  EXPECT_EQ(std::get<SceneWait>(scene.timeline[0].action).seconds, 3600);
  auto &call = std::get<SceneCall>(scene.timeline[2].action);
  EXPECT_EQ(call.arguments[0].value.integer, 2147483647);
  EXPECT_EQ(call.arguments[1].value.integer, -2147483648);
  EXPECT_EQ(std::get<SceneScreenshot>(scene.timeline[3].action).file.size(), 255u);
}

// The files in a folder with their contents.
std::map<std::string, std::string> contentsOf(const fs::path &folder) {
  std::map<std::string, std::string> files;
  for (auto &entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    files[entry.path().filename()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

class RefusedRun : public ::testing::TestWithParam<HostileScene> {};

// As the host runs: status 2, the reason on stderr, and the out folder as it
// was, whatever was in it.
TEST_P(RefusedRun, LeavesTheOutFolderAsItWas) {
  std::string pattern = (fs::path(::testing::TempDir()) / "refused-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  fs::path folder = pattern, out = folder / "out", scene = folder / "scene.json";
  fs::create_directory(out);
  std::ofstream(out / "log.txt") << "an earlier run's log\n";
  std::ofstream(out / "a.png") << "an earlier picture";
  std::ofstream(scene) << GetParam().text;
  auto before = contentsOf(out);
  auto run = runCommand(std::string(HOST_EXECUTABLE) + " --scene '" + scene.string() + "' --out '" +
                        out.string() + "'");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.output, "host: scene " + GetParam().message + "\n");
  EXPECT_EQ(contentsOf(out), before);
  fs::remove_all(folder);
}

INSTANTIATE_TEST_SUITE_P(
    Hostile, RefusedRun,
    ::testing::Values(hostileScene("WaitBeyondADouble"), hostileScene("NulInAName"),
                      hostileScene("WindowGivenTwice"), hostileScene("GlowingWindowOf20000"),
                      hostileScene("WaitOfABillionSeconds"), hostileScene("NestedBeyondTheStack")),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
