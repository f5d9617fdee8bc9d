#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {
struct HostRun {
  int status;
  std::string output;
};

HostRun runHost() {
  HostRun run{-1, {}};
  FILE *pipe = popen(HOST_EXECUTABLE " 2>&1", "r");
  if (!pipe)
    return run;
  std::array<char, 4096> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe))
    run.output += buffer.data();
  run.status = WEXITSTATUS(pclose(pipe));
  return run;
}

// The result and the report of the first line that starts with call.
std::string reportOf(const std::string &output, const std::string &call) {
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);)
    if (line.rfind(call, 0) == 0) {
      auto arrow = line.find("-> ");
      return arrow == std::string::npos ? line : line.substr(arrow + 3);
    }
  return "(no line for " + call + ")";
}

void expectReport(const std::string &output, const std::string &call, const std::string &report) {
  EXPECT_NE(reportOf(output, call).find(report), std::string::npos)
      << call << " should report " << report << "\n"
      << output;
}
} // namespace

TEST(HostDefaultRun, AppliesEveryExportAndReportsItsResult) {
  HostRun run = runHost();
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string &out = run.output;
  expectReport(out, "ensureWindowShadow(window)", "true");
  expectReport(out, "setWindowCornerRadius(window, 12)", "content corner radius 12, clipped yes");
  expectReport(out, "setWindowContentMinSize(window, 480, 320)", "minimum content size 480 × 320");
  expectReport(out, "performWindowZoom(window)", "true");
  expectReport(out, "ensureWindowShadow(nullptr)", "false");
  // The tint needs the backdrop: the first attempt comes before it.
  expectReport(out, "setWindowBackgroundColor(window, 0.1, 0.2, 0.3, 0.4)", "false  no tint");
  expectReport(out, "enableWindowVibrancy(window)",
               "true   opaque no, background clear, title bar transparent; backdrop (0, 0, 800 × "
               "600) behind everything, material 5, blending 0, state 1");
  EXPECT_NE(out.find("true   tint (0, 0, 800 × 600) in the backdrop, colour (0.1, 0.2, 0.3, 0.4)"),
            std::string::npos)
      << out;
  expectReport(out, "setWebViewInspectable(window, true)", "true   web view inspectable yes");
  expectReport(out, "setWindowTrafficLightsPosition(window, 20, 20)",
               "true   buttons at x 20, 40, 60, y 12; title-bar container 40 tall");
  expectReport(out, "setNativeWindowDragRegion(window, 80, 28)",
               "true   drag strip (80, 572, 720 × 28) in front");
  expectReport(out, "setNativeWindowDragRegion(window, 80, 0)",
               "false  drag strip (80, 572, 720 × 28)");
  expectReport(out, "setWindowGlow(window, on, padding 24)",
               "true   glow window (174, 174, 852 × 680) behind it");
  expectReport(out, "setWindowGlow(window, on, padding 40)",
               "true   glow window (158, 158, 884 × 712) behind it");
  expectReport(out, "setWindowGlow(window, off)", "true");
  EXPECT_NE(out.find("after the fade-out"), std::string::npos) << out;
  EXPECT_NE(out.find("no glow window"), std::string::npos) << out;
}

TEST(HostDefaultRun, WorksOnTheButtonsOfTheWindowItAskedFor) {
  HostRun run = runHost();
  ASSERT_EQ(run.status, 0) << run.output;
  long long number = 0;
  ASSERT_EQ(std::sscanf(run.output.c_str(), "window %lld:", &number), 1) << run.output;
  std::string id = std::to_string(number);
  struct Expected {
    std::string call, result, report;
  };
  for (const Expected &e : std::initializer_list<Expected>{
           {"traffic_lights_main_window_id()", id, "window " + id},
           {"traffic_lights_apply_button(" + id + ", 0, 0.5, 0, 0, 1)", "0",
            "close button enabled, opacity 0.5, scale 1, moved (0, 0)"},
           {"traffic_lights_apply_button(" + id + ", 0, 0.5, 0, 0, 0.8)", "0",
            "close button enabled, opacity 0.5, scale 0.8, moved (0, 0)"},
           {"traffic_lights_apply_button(" + id + ", 0, 0.5, 10, 0, 0.8)", "0",
            "close button enabled, opacity 0.5, scale 0.8, moved (10, 0)"},
           {"traffic_lights_set_button_enabled(" + id + ", 0, 0)", "0", "close button disabled"},
           {"traffic_lights_apply_button(" + id + ", 3, 1, 0, 0, 1)", "2", "no such button"}}) {
    std::string line = reportOf(run.output, e.call + " ");
    EXPECT_EQ(line.rfind(e.result + " ", 0), 0u) << e.call << ": " << line;
    expectReport(run.output, e.call + " ", e.report);
  }
}
