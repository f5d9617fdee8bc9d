#include "CommandRun.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using HostRun = CommandRun;

std::string readFile(const fs::path &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

const char *const kScreenshots[] = {"01-window.png",
                                    "02-vibrancy.png",
                                    "03-tint.png",
                                    "04-shadow.png",
                                    "05-corners.png",
                                    "06-minimum-size.png",
                                    "07-zoomed.png",
                                    "08-buttons-placed.png",
                                    "09-button-faded-scaled.png",
                                    "10-button-disabled.png",
                                    "11-drag-strip.png",
                                    "12-inspector.png",
                                    "13-glow.png",
                                    "14-glow-off.png"};

// The main job runs twice, at once: into a folder named with --out, and
// into the default folder of another working directory.
class HostDefaultRun : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::path(::testing::TempDir()) / "main-job-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = new fs::path(pattern);
    fs::create_directory(*folder_ / "elsewhere");
    std::string host = std::string("'") + HOST_EXECUTABLE + "'";
    FILE *named = startCommand(host + " --out '" + out().string() + "'");
    FILE *byDefault = startCommand("cd '" + (*folder_ / "elsewhere").string() + "' && " + host);
    runs_ = new HostRun[2]{finishCommand(named), finishCommand(byDefault)};
  }

  static void TearDownTestSuite() {
    fs::remove_all(*folder_);
    delete folder_;
    delete[] runs_;
  }

  static fs::path out() { return *folder_ / "out"; }
  static fs::path defaultOut() { return *folder_ / "elsewhere" / "frameglass-out"; }

  static fs::path *folder_;
  static HostRun *runs_;
};

fs::path *HostDefaultRun::folder_ = nullptr;
HostRun *HostDefaultRun::runs_ = nullptr;

TEST_F(HostDefaultRun, WritesAScreenshotAfterEachStepAndTheGlowAnimated) {
  ASSERT_EQ(runs_[0].status, 0) << runs_[0].output;
  for (const char *name : kScreenshots) {
    cairo_surface_t *image = cairo_image_surface_create_from_png((out() / name).c_str());
    EXPECT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS) << name;
    // The whole screen at its backing scale.
    EXPECT_EQ(cairo_image_surface_get_width(image), 3456) << name;
    EXPECT_EQ(cairo_image_surface_get_height(image), 2234) << name;
    cairo_surface_destroy(image);
  }

  std::string webp = readFile(out() / "glow.webp");
  WebPData data{reinterpret_cast<const std::uint8_t *>(webp.data()), webp.size()};
  WebPDemuxer *demuxer = WebPDemux(&data);
  ASSERT_NE(demuxer, nullptr) << "glow.webp is no WebP file";
  // Three seconds of the window and 60 points around it. Frames that show
  // the same picture may be merged, but the glow moves.
  EXPECT_EQ(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_WIDTH), 880u + 120);
  EXPECT_EQ(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT), 588u + 120);
  int frames = static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_FRAME_COUNT));
  EXPECT_GT(frames, 30);
  int milliseconds = 0;
  WebPIterator frame;
  for (int number = 1; number <= frames && WebPDemuxGetFrame(demuxer, number, &frame); ++number) {
    milliseconds += frame.duration;
    int width = 0, height = 0;
    std::uint8_t *pixels =
        WebPDecodeRGBA(frame.fragment.bytes, frame.fragment.size, &width, &height);
    EXPECT_NE(pixels, nullptr) << "frame " << number << " does not decode";
    WebPFree(pixels);
    WebPDemuxReleaseIterator(&frame);
  }
  EXPECT_EQ(milliseconds, 3000);
  WebPDemuxDelete(demuxer);

  EXPECT_NE(runs_[0].output.find("glow.webp: frame 60 of 60"), std::string::npos);
  EXPECT_NE(runs_[0].output.find("are in " + out().string()), std::string::npos) << runs_[0].output;
}

TEST_F(HostDefaultRun, LogsEveryCallWithItsResultAndWhatChanged) {
  ASSERT_EQ(runs_[0].status, 0) << runs_[0].output;
  std::string log = readFile(out() / "log.txt");
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    EXPECT_NE(runs_[0].output.find(line + "\n"), std::string::npos) << "not told: " << line;
  EXPECT_EQ(log.find("-> false"), std::string::npos) << log;
  struct Expected {
    const char *call, *result;
  };
  for (const Expected &e : std::initializer_list<Expected>{
           {" enableWindowVibrancy(window: main) -> true",
            "backdrop (0, 0, 880 × 560) behind everything, material 5"},
           {" setWindowBackgroundColor(", "colour (0.98, 0.52, 0.28, 0.45)"},
           {" ensureWindowShadow(window: main) -> true", "shadow on"},
           {" setWindowCornerRadius(window: main, radius: 16) -> true",
            "content corner radius 16, clipped yes"},
           {" setWindowContentMinSize(", "-> true  minimum content size 640 × 400"},
           {" performWindowZoom(window: main) -> true", "frame (0, 62, 1728 × 1018)"},
           {" setWindowTrafficLightsPosition(window: main, x: 20, y: 18) -> true",
            "buttons at x 20, 40, 60"},
           {" traffic_lights_main_window_id() -> 4211", "window 4211"},
           {" traffic_lights_apply_button(window_id: main, button: 2,",
            "-> 0  zoom button enabled, opacity 0.45, scale 1.5, moved (6, 0)"},
           {" traffic_lights_set_button_enabled(window_id: main, button: 1, enabled: 0) -> 0",
            "minimise button disabled"},
           {" setNativeWindowDragRegion(window: main, leftInset: 96, height: 36) -> true",
            "drag strip (96, 524, 784 × 36) in front"},
           {" setWebViewInspectable(window: main, inspectable: true) -> true",
            "web view inspectable yes"},
           {" setWindowGlow(window: main, enabled: true,", "-> true  glow window (386, 224"},
           {" setWindowGlow(window: main, enabled: false,", "-> true  glow window"}}) {
    auto at = log.find(e.call);
    ASSERT_NE(at, std::string::npos) << e.call << "\n" << log;
    std::string line = log.substr(at, log.find('\n', at) - at);
    EXPECT_NE(line.find(e.result), std::string::npos) << line;
  }
  for (const char *name : kScreenshots)
    EXPECT_NE(log.find(" wrote " + (out() / name).string()), std::string::npos) << name;
}

TEST_F(HostDefaultRun, GivesTheSameFilesOnEveryRun) {
  ASSERT_EQ(runs_[1].status, 0) << runs_[1].output;
  std::vector<std::string> files;
  for (auto &entry : fs::directory_iterator(out()))
    files.push_back(entry.path().filename().string());
  EXPECT_EQ(files.size(), std::size(kScreenshots) + 2);
  for (auto &name : files) {
    std::string first = readFile(out() / name), second = readFile(defaultOut() / name);
    if (name == "log.txt") {
      // The logs differ only in the folder they name.
      std::istringstream a(first), b(second);
      for (std::string x, y; std::getline(a, x) && std::getline(b, y);) {
        for (std::string::size_type at; (at = x.find(out().string())) != std::string::npos;)
          x.replace(at, out().string().size(), defaultOut().string());
        EXPECT_EQ(x, y);
      }
      continue;
    }
    EXPECT_TRUE(first == second) << name << " differs between two runs";
  }
}

} // namespace
