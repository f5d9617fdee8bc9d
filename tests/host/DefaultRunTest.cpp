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
