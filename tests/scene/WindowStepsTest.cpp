#include "GlowCall.h"
#include "SceneFolder.h"

#include <cairo.h>
#include <nlohmann/json.hpp>
#include <png.h>
#include <webp/demux.h>

#include <sys/stat.h>

#include <algorithm>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

const json &windowNamed(const json &state, const char *name) {
  for (auto &window : state["windows"])
    if (window["name"] == name)
      return window;
  static const json none;
  ADD_FAILURE() << "no window " << name << " in " << state.dump();
  return none;
}

// The one window whose parent is the named window: its glow overlay.
const json &overlayOf(const json &state, const char *name) {
  for (auto &window : state["windows"])
    if (window["name"].is_null() && window["parent"] == name)
      return window;
  static const json none;
  ADD_FAILURE() << "no overlay of " << name << " in " << state.dump();
  return none;
}

json rect(double x, double y, double width, double height) {
  return json::array({x, y, width, height});
}

class WindowSteps : public SceneFolder {
protected:
  json state(const char *file) { return json::parse(readFile(out() / file)); }
  fs::path out() const { return folder_ / "out"; }

  void expectLogged(const CommandRun &run, std::initializer_list<const char *> lines) {
    for (const char *line : lines)
      EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  }
};

TEST_F(WindowSteps, ActAsAUserAndARuntimeAndTheStateShowsWhatChanged) {
  auto scene = writeScene(R"({
    "screens": [{"frame": [0, 0, 800, 600], "scale": 1}],
    "windows": {
      "main": {"frame": [100, 100, 400, 300], "webView": false,
               "style": ["titled", "closable", "miniaturizable", "resizable",
                         "fullSizeContentView"],
               "titlebar": "transparent"},
      "other": {"frame": [40, 40, 720, 520], "webView": false}},
    "timeline": [
      {"cover": "other", "by": "main"},
      )" + glowCall("main", true) +
                          R"(,
      {"wait": 0.2},
      {"resize": "main", "size": [500, 350], "live": true},
      {"drag": "main", "from": [250, 340], "by": [40, 10]},
      {"state": "a.json"},
      {"cover": "main", "by": "other"},
      {"state": "b.json"},
      {"miniaturize": "main", "on": true},
      {"state": "c.json"},
      {"miniaturize": "main", "on": false},
      {"fullscreen": "main", "on": true},
      {"state": "d.json"},
      {"fullscreen": "main", "on": false},
      {"activate": false},
      {"screenScale": 0, "scale": 2},
      {"state": "e.json"},
      {"activate": true},
      {"zoom": "main", "option": true},
      {"zoom": "main"},
      {"state": "g.json"},
      {"zoom": "main"},
      {"close": "main"},
      {"reopen": "main"},
      {"state": "f.json"}
    ]})");
  auto run = play(scene, out());
  ASSERT_EQ(run.status, 0) << run.output;
  expectLogged(run,
               {"timeline[0] cover other by main: other nothing changed; main occluded yes → no",
                "timeline[3] resize main to 500 × 350: dragged the resize corner; frame (100, "
                "100, 400 × 300) → (100, 50, 500 × 350), key no → yes, main no → yes; posted "
                "DidBecomeKey, DidBecomeMain, WillStartLiveResize, DidMove ×12, DidResize ×12, "
                "DidEndLiveResize",
                "timeline[4] drag main from [250, 340] by [40, 10]: mouse down on "
                "NSView; frame (100, 50, 500 × 350) → (140, 60, 500 × 350); posted "
                "DidMove ×12",
                "timeline[6] cover main by other: main occluded no → yes",
                "timeline[8] miniaturize on for main (its animation took",
                "visible yes → no, key yes → no, main yes → no, miniaturized no → yes; posted "
                "WillMiniaturize, DidResignKey, DidResignMain, DidMiniaturize",
                "timeline[11] full screen on for main (its animation took",
                "frame (140, 60, 500 × 350) → (0, 0, 800 × 600), full screen no → yes; posted "
                "WillEnterFullScreen, DidMove, DidResize, DidEnterFullScreen",
                "timeline[14] deactivate the application: main key yes → no, main yes → no",
                "timeline[15] screen 0 at scale 2: main backing scale 1 → 2; posted "
                "DidChangeBackingProperties",
                "timeline[18] zoom main with Option: clicked NSButton; frame (140, 60, 500 × 350) "
                "→ (0, 62, 800 × 501)",
                "timeline[19] zoom main (its animation took",
                "frame (0, 62, 800 × 501) → (0, 0, 800 × 600), full screen no → yes",
                "timeline[21] zoom main (its animation took",
                "frame (0, 0, 800 × 600) → (0, 62, 800 × 501), full screen yes → no",
                "timeline[22] close main (window 4211): posted WillClose",
                "timeline[23] reopen main: window 4216, frame (0, 62, 800 × 501)"});

  auto a = state("a.json");
  auto &main = windowNamed(a, "main");
  EXPECT_EQ(main["frame"], rect(140, 60, 500, 350));
  EXPECT_EQ(main["contentRect"], rect(140, 60, 500, 350));
  EXPECT_EQ(main["contentLayoutRect"], rect(0, 0, 500, 322));
  // Ordered in front, then made key by the first click on its resize corner.
  EXPECT_EQ(main["key"], true);
  EXPECT_EQ(windowNamed(a, "other")["key"], false);
  EXPECT_EQ(main["occluded"], false);
  EXPECT_EQ(main["buttons"].size(), 3u);
  EXPECT_EQ(main["buttons"][2]["kind"], "zoom");
  // The glow follows its window, 2 points and the padding outside it.
  auto &glow = main["glow"];
  EXPECT_EQ(glow["present"], true);
  EXPECT_EQ(glow["frame"], rect(118, 38, 544, 394));
  EXPECT_EQ(glow["animating"], true);
  EXPECT_GT(glow["framesDrawn"].get<int>(), 10);
  ASSERT_EQ(glow["uniforms"].size(), 11u);
  EXPECT_EQ(glow["uniforms"][0], 544.0);
  EXPECT_EQ(glow["colors"].size(), 16u);
  EXPECT_EQ(glow["colors"][1], 0.85);
  auto &overlay = overlayOf(a, "main");
  EXPECT_EQ(overlay["frame"], glow["frame"]);
  EXPECT_EQ(overlay["style"], json::array({"borderless"}));
  EXPECT_EQ(main["children"], json::array({overlay["number"]}));
  EXPECT_EQ(windowNamed(a, "other")["occluded"], false);

  EXPECT_EQ(windowNamed(state("b.json"), "main")["occluded"], true);
  auto c = state("c.json");
  EXPECT_EQ(windowNamed(c, "main")["visible"], false);
  EXPECT_EQ(windowNamed(c, "main")["miniaturized"], true);
  EXPECT_EQ(windowNamed(c, "main")["glow"]["present"], false);
  auto d = state("d.json");
  EXPECT_EQ(windowNamed(d, "main")["frame"], rect(0, 0, 800, 600));
  EXPECT_NE(std::find(windowNamed(d, "main")["style"].begin(),
                      windowNamed(d, "main")["style"].end(), "fullScreen"),
            windowNamed(d, "main")["style"].end());
  EXPECT_EQ(windowNamed(d, "other")["occluded"], true);
  auto e = state("e.json");
  EXPECT_EQ(e["active"], false);
  EXPECT_EQ(windowNamed(e, "main")["key"], false);
  EXPECT_EQ(windowNamed(e, "main")["backingScale"], 2.0);
  auto f = state("f.json");
  // Each stay in full screen gave its toolbar window a number of its own.
  EXPECT_EQ(windowNamed(f, "main")["number"], 4216);
  EXPECT_TRUE(windowNamed(f, "main")["glow"].is_null());
  EXPECT_EQ(f["windows"].size(), 2u);
}

// Every pixel of the last frame of a.webp, composed as a viewer shows it.
std::vector<std::uint8_t> lastAnimationFrame(const std::string &webp, int &width, int &height) {
  WebPData data{reinterpret_cast<const std::uint8_t *>(webp.data()), webp.size()};
  WebPAnimDecoderOptions options;
  WebPAnimDecoderOptionsInit(&options);
  options.color_mode = MODE_BGRA;
  WebPAnimDecoder *decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder)
    return {};
  WebPAnimInfo info;
  WebPAnimDecoderGetInfo(decoder, &info);
  width = static_cast<int>(info.canvas_width);
  height = static_cast<int>(info.canvas_height);
  std::vector<std::uint8_t> last;
  std::uint8_t *frame = nullptr;
  int timestamp = 0;
  while (WebPAnimDecoderHasMoreFrames(decoder) &&
         WebPAnimDecoderGetNext(decoder, &frame, &timestamp))
    last.assign(frame, frame + static_cast<std::size_t>(width) * height * 4);
  WebPAnimDecoderDelete(decoder);
  return last;
}

TEST_F(WindowSteps, AnAnimationsLastFrameIsTheScreenAtThatMoment) {
  // Frames at 0.21, 0.335 and 0.46 s after the glow came on, between the
  // glow's ticks; the second scene takes its screenshot at the last of them.
  auto start = R"({"screens": [{"frame": [0, 0, 480, 320], "scale": 1}],
    "windows": {"main": {"frame": [140, 100, 200, 120]}},
    "timeline": [)" +
               glowCall("main", true) + R"(, {"wait": 0.21}, )";
  auto animated = writeScene(start + R"({"animation": "a.webp", "seconds": 0.375, "fps": 8}]})",
                             "animated.json");
  auto pictured =
      writeScene(start + R"({"wait": 0.25}, {"screenshot": "b.png"}]})", "pictured.json");
  ASSERT_EQ(play(animated, out()).status, 0);
  auto run = play(pictured, out());
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output.find('\r'), std::string::npos);

  int width = 0, height = 0;
  auto frame = lastAnimationFrame(readFile(out() / "a.webp"), width, height);
  ASSERT_EQ(width, 480);
  ASSERT_EQ(height, 320);
  cairo_surface_t *image = cairo_image_surface_create_from_png((out() / "b.png").c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  ASSERT_EQ(cairo_image_surface_get_width(image), width);
  const std::uint8_t *pixels = cairo_image_surface_get_data(image);
  int stride = cairo_image_surface_get_stride(image);
  int differing = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width * 4; ++x)
      differing += frame[static_cast<std::size_t>(y) * width * 4 + x] != pixels[y * stride + x];
  cairo_surface_destroy(image);
  EXPECT_EQ(differing, 0);
}

struct DecodedPng {
  png_uint_32 width = 0, height = 0;
  int colorType = -1, bitDepth = 0;
  std::vector<std::uint8_t> rgba;
};

DecodedPng decodePng(const fs::path &path) {
  DecodedPng decoded;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str()))
    return decoded;
  decoded.width = image.width;
  decoded.height = image.height;
  decoded.colorType = image.format == PNG_FORMAT_RGBA ? PNG_COLOR_TYPE_RGBA : -1;
  image.format = PNG_FORMAT_RGBA;
  decoded.rgba.resize(PNG_IMAGE_SIZE(image));
  png_image_finish_read(&image, nullptr, decoded.rgba.data(), 0, nullptr);
  return decoded;
}

TEST_F(WindowSteps, TheDrawableIsWrittenWithItsPremultipliedBytes) {
  auto scene = writeScene(R"({"screens": [{"frame": [0, 0, 480, 320], "scale": 2}],
    "windows": {"main": {"frame": [140, 100, 200, 120]}},
    "timeline": [)" + glowCall("main", true) +
                          R"(, {"wait": 0.1}, {"drawable": "main", "file": "glow.png"}]})");
  auto run = play(scene, out());
  ASSERT_EQ(run.status, 0) << run.output;
  auto png = decodePng(out() / "glow.png");
  // The overlay, 2 points and the padding around the 148-point-tall
  // window, at the screen's scale.
  EXPECT_EQ(png.width, (200u + 44) * 2);
  EXPECT_EQ(png.height, (148u + 44) * 2);
  EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGBA);
  int lit = 0, overAlpha = 0;
  for (std::size_t i = 0; i < png.rgba.size(); i += 4) {
    std::uint8_t alpha = png.rgba[i + 3];
    lit += alpha > 0;
    overAlpha += std::max({png.rgba[i], png.rgba[i + 1], png.rgba[i + 2]}) > alpha;
  }
  EXPECT_GT(lit, 1000);
  // Premultiplied: no colour is ever brighter than its alpha allows.
  EXPECT_EQ(overAlpha, 0);
  EXPECT_NE(run.output.find("wrote " + (out() / "glow.png").string() + " (488 × 384 pixels"),
            std::string::npos)
      << run.output;
}

TEST_F(WindowSteps, TheSystemsAppearanceReachesTheWindowsWithoutOneOfTheirOwn) {
  auto scene = writeScene(R"({
    "windows": {"main": {"frame": [100, 100, 400, 300]}, "light": {"frame": [600, 100, 300, 200]}},
    "timeline": [
      {"call": "setWindowAppearance", "args": {"window": "light", "appearance": 1}},
      {"systemAppearance": "dark"},
      {"state": "dark.json"},
      {"call": "setWindowAppearance", "args": {"window": "main", "appearance": 1}},
      {"systemAppearance": "light"},
      {"state": "light.json"}
    ]})");
  auto run = play(scene, out());
  ASSERT_EQ(run.status, 0) << run.output;
  expectLogged(run, {"timeline[0] setWindowAppearance(window: light, appearance: 1) -> true  "
                     "appearance light, drawn light",
                     "timeline[1] system appearance dark: main appearance light → dark; light "
                     "nothing changed",
                     "timeline[3] setWindowAppearance(window: main, appearance: 1) -> true  "
                     "appearance light, drawn light",
                     "timeline[4] system appearance light: main nothing changed; light nothing "
                     "changed"});
  auto dark = state("dark.json");
  EXPECT_EQ(dark["systemAppearance"], "NSAppearanceNameDarkAqua");
  EXPECT_TRUE(windowNamed(dark, "main")["appearance"].is_null());
  EXPECT_EQ(windowNamed(dark, "main")["effectiveAppearance"], "NSAppearanceNameDarkAqua");
  EXPECT_EQ(windowNamed(dark, "light")["appearance"], "NSAppearanceNameAqua");
  EXPECT_EQ(windowNamed(dark, "light")["effectiveAppearance"], "NSAppearanceNameAqua");
  EXPECT_EQ(state("light.json")["systemAppearance"], "NSAppearanceNameAqua");
}

// A new style makes new buttons; the placement and the kept looks go over to
// them.
TEST_F(WindowSteps, AStyleStepKeepsWhatTheLibrariesDidToTheButtons) {
  auto scene = writeScene(R"({
    "windows": {"main": {"frame": [100, 100, 600, 400], "style": ["borderless"]}},
    "timeline": [
      {"style": "main", "set": ["titled", "closable", "miniaturizable", "resizable"]},
      {"call": "setWindowTrafficLightsPosition", "args": {"window": "main", "x": 30, "y": 20}},
      {"call": "traffic_lights_set_button_enabled",
       "args": {"window_id": "main", "button": 2, "enabled": 0}},
      {"style": "main", "set": ["borderless"]},
      {"style": "main", "set": ["titled", "closable", "miniaturizable", "resizable",
                                "fullSizeContentView"]},
      {"state": "styled.json"}
    ]})");
  auto run = play(scene, out());
  ASSERT_EQ(run.status, 0) << run.output;
  expectLogged(run, {"timeline[0] style main: ", "timeline[3] style main: "});
  json styled = state("styled.json");
  const json &main = windowNamed(styled, "main");
  EXPECT_EQ(main["style"], json::array({"titled", "closable", "miniaturizable", "resizable",
                                        "fullSizeContentView"}));
  EXPECT_EQ(main["titlebarContainer"], rect(0, 400 - 40, 600, 40));
  EXPECT_EQ(main["buttons"][0]["frame"][0], 30);
  EXPECT_EQ(main["buttons"][2]["enabled"], false);

  auto zoomed = writeScene(R"({
    "windows": {"main": {"frame": [100, 100, 600, 400]}},
    "timeline": [{"style": "main", "set": ["borderless"]}, {"zoom": "main"}]})");
  auto refused = play(zoomed, out());
  EXPECT_EQ(refused.status, 2);
  EXPECT_NE(refused.output.find("timeline[1].zoom: "), std::string::npos) << refused.output;
}

TEST_F(WindowSteps, AGlowThatCannotDrawSaysWhyOnceAndFailsTheRun) {
  // A cache the stand-in refuses, as it is open to everyone.
  fs::path shaders = folder_ / "cache" / "stand-in-metal" / "shaders";
  fs::create_directories(shaders);
  chmod(shaders.c_str(), 0777);
  auto scene = writeScene(R"({"windows": {"main": {"frame": [140, 100, 200, 120]}},
    "timeline": [)" + glowCall("main", true) +
                          ", " + glowCall("main", true) + "]}");
  auto run = runCommand("XDG_CACHE_HOME='" + (folder_ / "cache").string() + "' " + HOST_EXECUTABLE +
                        " --scene '" + scene.string() + "' --out '" + out().string() + "'");
  EXPECT_EQ(run.status, 3) << run.output;
  std::string told = "host: the glow draws nothing: its shader did not build: the shader cache "
                     "folder " +
                     shaders.string() + " is open to other users";
  auto first = run.output.find(told);
  ASSERT_NE(first, std::string::npos) << run.output;
  EXPECT_EQ(run.output.find(told, first + 1), std::string::npos) << run.output;
  EXPECT_NE(run.output.find("host: a glow was switched on and drew no frame"), std::string::npos);
  auto log = readFile(out() / "log.txt");
  EXPECT_NE(log.find("frames shown 0; the glow draws nothing: its shader did not build"),
            std::string::npos)
      << log;
}

} // namespace
