#include "SceneFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {
using FileSizeLimit = SceneFolder;

bool anyPartFile(const fs::path &folder) {
  for (auto &entry : fs::directory_iterator(folder))
    if (entry.path().extension() == ".part")
      return true;
  return false;
}
} // namespace

// Under a file-size limit (ulimit -f) a picture too big to write fails its
// write instead of ending the host by signal: the host says why, removes what
// it had begun, and keeps the log of what ran.
TEST_F(FileSizeLimit, APictureTooBigToWriteStopsThePlayWithItsReason) {
  auto scene = writeScene(R"({ "windows": { "main": { "frame": [100, 100, 400, 300] } },
    "timeline": [ { "call": "ensureWindowShadow", "args": { "window": "main" } },
                  { "screenshot": "big.png" } ] })");
  auto out = folder_ / "out";
  // In blocks of 512 bytes: far less than the picture, more than the log.
  auto run = runCommand("ulimit -f 64; " + std::string(HOST_EXECUTABLE) + " --scene '" +
                        scene.string() + "' --out '" + out.string() + "'");
  EXPECT_EQ(run.status, 1) << run.output;
  EXPECT_NE(run.output.find("cannot write " + (out / "big.png").string() + ": File too large"),
            std::string::npos)
      << run.output;
  EXPECT_FALSE(fs::exists(out / "big.png"));
  EXPECT_FALSE(anyPartFile(out));
  EXPECT_NE(readFile(out / "log.txt").find("ensureWindowShadow(window: main) -> true"),
            std::string::npos);
}
