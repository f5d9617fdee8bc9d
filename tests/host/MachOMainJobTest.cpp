#include "CommandRun.h"
#include "FileText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

namespace fs = std::filesystem;

namespace {
std::set<std::string> filesIn(const fs::path &folder) {
  std::set<std::string> names;
  for (const auto &entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename().string());
  return names;
}

std::string withoutFolder(std::string text, const std::string &folder) {
  for (auto at = text.find(folder); at != std::string::npos; at = text.find(folder, at))
    text.replace(at, folder.size(), "OUT");
  return text;
}
} // namespace

// The main job played from this machine's slices of the Mach-O dylibs, mapped
// by the host's own loader, writes every file the .so run wrote, byte for
// byte, and tells the same, the folder's name aside.
TEST(MachOMainJob, WritesWhatTheSoRunWroteByteForByte) {
  const fs::path out = MACHO_MAIN_JOB_OUT;
  fs::remove_all(out);
  auto run = runCommand(std::string("\"") + HOST_EXECUTABLE + "\" --macho \"" + MACOS_DYLIBS +
                        "\" --out \"" + out.string() + "\"");
  ASSERT_EQ(run.status, 0) << run.output;
  const fs::path soOut = MAIN_JOB_OUT;
  auto names = filesIn(soOut);
  EXPECT_EQ(filesIn(out), names);
  EXPECT_EQ(names.size(), 25u) << "21 pictures, the animation, the drawable, the state, the log";
  for (const auto &name : names) {
    if (name == "log.txt")
      EXPECT_EQ(withoutFolder(readFile(out / name), out.string()),
                withoutFolder(readFile(soOut / name), soOut.string()));
    else
      EXPECT_TRUE(readFile(out / name) == readFile(soOut / name)) << name << " differs";
  }
  EXPECT_EQ(withoutFolder(run.output, out.string()),
            withoutFolder(readFile(MAIN_JOB_PRINTED), soOut.string()));
}
