#include "CommandRun.h"
#include "FileText.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <webp/decode.h>
#include <webp/demux.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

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
                                    "14-glow-off.png",
                                    "15-sidebar-material.png",
                                    "16-dark.png",
                                    "17-button-hidden.png",
                                    "18-vibrancy-off.png",
                                    "19-glass.png",
                                    "20-glass-sidebar.png",
                                    "21-glass-off.png"};

// The main job's run, made once by the test that sets up this suite: its
// folder and what it printed.
fs::path out() { return MAIN_JOB_OUT; }
std::string printed() { return readFile(MAIN_JOB_PRINTED); }

// The pixel of a screenshot at a point of the main window, x from its left
// and y below its top (the window's frame is 424, 262, 880 × 560 on a screen
// 1117 points tall, at scale 2), as 0xAARRGGBB.
std::uint32_t mainWindowPixel(const char *name, double x, double y) {
  cairo_surface_t *image = cairo_image_surface_create_from_png((out() / name).c_str());
  int column = static_cast<int>(2 * (424 + x));
  int row = static_cast<int>(2 * (1117 - (262 + 560) + y));
  std::uint32_t pixel = 0;
  if (cairo_surface_status(image) == CAIRO_STATUS_SUCCESS)
    pixel = reinterpret_cast<const std::uint32_t *>(
        cairo_image_surface_get_data(image) + row * cairo_image_surface_get_stride(image))[column];
  cairo_surface_destroy(image);
  return pixel;
}

TEST(MainJob, ShowsTheGlassInASidebarAndTheRestOpaque) {
  for (double y : {40.0, 300.0, 555.0}) {
    EXPECT_EQ(mainWindowPixel("20-glass-sidebar.png", 70, y),
              mainWindowPixel("19-glass.png", 70, y))
        << "the sidebar shows the glass as before, " << y << " points down";
    std::uint32_t rest = mainWindowPixel("20-glass-sidebar.png", 180, y);
    EXPECT_NE(rest, mainWindowPixel("19-glass.png", 180, y));
    EXPECT_EQ(rest >> 24, 0xffu) << "opaque";
    EXPECT_EQ(rest, mainWindowPixel("20-glass-sidebar.png", 180, 300));
  }
}

TEST(MainJob, WritesAScreenshotAfterEachStepAndTheGlowAnimated) {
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
  EXPECT_EQ(WebPDemuxGetI(demuxer, WEBP_FF_CANVAS_HEIGHT), 560u + 120);
  int frames = static_cast<int>(WebPDemuxGetI(demuxer, WEBP_FF_FRAME_COUNT));
  EXPECT_GT(frames, 30);
  int milliseconds = 0;
  WebPIterator frame;
  for (int number = 1; number <= frames && WebPDemuxGetFrame(demuxer, number, &frame); ++number) {
    milliseconds += frame.duration;
    WebPBitstreamFeatures features;
    ASSERT_EQ(WebPGetFeatures(frame.fragment.bytes, frame.fragment.size, &features), VP8_STATUS_OK);
    // Lossless, so nothing builds up from frame to frame.
    EXPECT_EQ(features.format, 2) << "frame " << number << " is not lossless";
    WebPDemuxReleaseIterator(&frame);
  }
  EXPECT_EQ(milliseconds, 3000);
  WebPDemuxDelete(demuxer);

  EXPECT_NE(printed().find("glow.webp: frame 60 of 60\n"), std::string::npos);
  EXPECT_EQ(printed().find('\r'), std::string::npos);
  EXPECT_NE(printed().find("are in " + out().string()), std::string::npos) << printed();
}

TEST(MainJob, LogsEveryCallWithItsResultAndWhatChanged) {
  std::string log = readFile(out() / "log.txt");
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);)
    EXPECT_NE(printed().find(line + "\n"), std::string::npos) << "not told: " << line;
  EXPECT_EQ(log.find("-> false"), std::string::npos) << log;
  struct Expected {
    const char *call, *result;
  };
  for (const Expected &e : std::initializer_list<Expected>{
           {"windows.main ", "window 4211, frame (424, 262, 880 × 560)"},
           {" enableWindowVibrancy(window: main) -> true",
            "title bar transparent; backdrop (0, 0, 880 × 560) behind everything, material 5"},
           {" setWindowBackgroundColor(", "colour (0.98, 0.52, 0.28, 0.45)"},
           {" ensureWindowShadow(window: main) -> true", "shadow on"},
           {" setWindowCornerRadius(window: main, radius: 16) -> true",
            "content corner radius 16, clipped yes"},
           {" setWindowContentMinSize(", "-> true  minimum content size 640 × 400"},
           {" performWindowZoom(window: main) -> true", "frame (0, 62, 1728 × 1018)"},
           {" setWindowTrafficLightsPosition(window: main, x: 20, y: 18) -> true",
            "buttons at x 20, 43, 66"},
           {" traffic_lights_main_window_id() -> 4211", "window 4211"},
           {" traffic_lights_apply_button(window_id: main, button: 2,",
            "-> 0  zoom button enabled, opacity 0.45, scale 1.5, moved (6, 0)"},
           {" traffic_lights_set_button_enabled(window_id: main, button: 1, enabled: 0) -> 0",
            "minimise button disabled"},
           {" setNativeWindowDragRegion(window: main, leftInset: 96, height: 36) -> true",
            "drag strip (96, 524, 784 × 36) in front"},
           {" setWebViewInspectable(window: main, inspectable: true) -> true",
            "web view inspectable yes"},
           {" setWindowGlow(window: main, enabled: true,",
            "-> true  glow window (386, 224, 956 × 636) behind it"},
           {" setWindowGlow(window: main, enabled: false,", "-> true  glow window"},
           {" setWindowVibrancyMaterial(window: main, material: 7, state: 1) -> true",
            "material 7, blending 0, state 1"},
           {" setWindowAppearance(window: main, appearance: 2) -> true",
            "appearance dark, drawn dark"},
           {" traffic_lights_set_button_hidden(window_id: main, button: 1, hidden: 1) -> 0",
            "minimise button disabled, hidden"},
           {" disableWindowVibrancy(window: main) -> true", "no backdrop"},
           {" setWindowGlassEffect(window: main, style: 0, cornerRadius: 16,",
            "-> 2  opaque no, background clear, title bar transparent; glass (0, 0, 880 × 560) "
            "behind everything, regular, corner radius 16, tint (0.35, 0.55, 1, 0.2)"},
           {" disableWindowGlassEffect(window: main) -> true",
            "opaque yes, background coloured, title bar transparent; no glass; no backdrop"}}) {
    auto at = log.find(e.call);
    ASSERT_NE(at, std::string::npos) << e.call << "\n" << log;
    std::string line = log.substr(at, log.find('\n', at) - at);
    EXPECT_NE(line.find(e.result), std::string::npos) << line;
  }
  for (const char *name : kScreenshots)
    EXPECT_NE(log.find(" wrote " + (out() / name).string()), std::string::npos) << name;
  for (const char *name : {"glow-state.json", "glow-drawable.png", "glow.webp"})
    EXPECT_NE(log.find(" wrote " + (out() / name).string()), std::string::npos) << name;
}

} // namespace
