#include <gtest/gtest.h>

#include <array>
#include <cstdio>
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
} // namespace

TEST(HostDefaultRun, AppliesEveryExportAndReportsItsResult) {
  HostRun run = runHost();
  ASSERT_EQ(run.status, 0) << run.output;
  for (const char *line :
       {"ensureWindowShadow(window)", "setWindowCornerRadius(window, 12)",
        "setWindowContentMinSize(window, 480, 320)", "performWindowZoom(window)",
        "content corner radius 12, clipped yes", "minimum content size 480 × 320"})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
  EXPECT_NE(run.output.find("ensureWindowShadow(nullptr)                  -> false"),
            std::string::npos)
      << run.output;
}

TEST(HostDefaultRun, WorksOnTheButtonsOfTheWindowItAskedFor) {
  HostRun run = runHost();
  ASSERT_EQ(run.status, 0) << run.output;
  long long number = 0;
  ASSERT_EQ(std::sscanf(run.output.c_str(), "window %lld:", &number), 1) << run.output;
  std::string id = std::to_string(number);
  for (std::string line : {"traffic_lights_main_window_id()                          -> " + id,
                           "traffic_lights_apply_button(" + id +
                               ", 0, 0.5, 0, 0, 1)       -> 0     close button "
                               "enabled, opacity 0.5, scale 1, moved (0, 0)",
                           "traffic_lights_apply_button(" + id +
                               ", 0, 0.5, 0, 0, 0.8)     -> 0     close button "
                               "enabled, opacity 0.5, scale 0.8, moved (0, 0)",
                           "traffic_lights_apply_button(" + id +
                               ", 0, 0.5, 10, 0, 0.8)    -> 0     close button "
                               "enabled, opacity 0.5, scale 0.8, moved (10, 0)",
                           "traffic_lights_set_button_enabled(" + id +
                               ", 0, 0)            -> 0     close button "
                               "disabled",
                           "traffic_lights_apply_button(" + id + ", 3, 1, 0, 0, 1)         -> 2 "})
    EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;
}
