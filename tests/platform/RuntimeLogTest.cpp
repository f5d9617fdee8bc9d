#include "CommandRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

std::string logPath() {
  return ::testing::TempDir() + "runtime-log-" + std::to_string(getpid()) + ".txt";
}

// Runs the sender with FRAMEGLASS_RUNTIME_LOG set to path.
CommandRun runSender(const std::string &path) {
  return runCommand("FRAMEGLASS_RUNTIME_LOG='" + path + "' '" RUNTIME_LOG_SENDER "'");
}

std::vector<std::string> linesOf(const std::string &path) {
  std::vector<std::string> lines;
  std::ifstream file(path);
  for (std::string line; std::getline(file, line);)
    lines.push_back(line);
  return lines;
}

bool contains(const std::vector<std::string> &lines, const std::string &line) {
  return std::find(lines.begin(), lines.end(), line) != lines.end();
}

} // namespace

TEST(RuntimeLog, NotesEachDistinctFactOnceSorted) {
  std::string path = logPath();
  auto run = runSender(path);
  ASSERT_EQ(run.status, 0) << run.output;
  auto lines = linesOf(path);
  std::remove(path.c_str());

  for (const char *expected : {
           "class RuntimeLogProbe NSObject",
           "own RuntimeLogProbe answer int64()",
           "own RuntimeLogProbe placeAt:animate: void(CGRect,bool)",
           "own +RuntimeLogProbe make id()",
           "send +RuntimeLogProbe make id()",
           "send +RuntimeLogProbe new id()",
           "send RuntimeLogProbe answer int64()",
           "send RuntimeLogProbe placeAt:animate: void(CGRect,bool)",
           "send RuntimeLogProbe isKindOfClass: bool(Class)",
           "send RuntimeLogProbe release void()",
           "method NSObject isKindOfClass: bool(Class)",
           "method NSObject retain id()",
           "method +NSObject alloc id()",
       })
    EXPECT_TRUE(contains(lines, expected)) << expected;
  EXPECT_TRUE(std::is_sorted(lines.begin(), lines.end()));
  EXPECT_EQ(std::adjacent_find(lines.begin(), lines.end()), lines.end());
  for (const auto &line : lines) {
    // Only what went through the projection is a send: the stand-in's own
    // dealloc and init are not, nor a message to nil.
    EXPECT_EQ(line.find("send RuntimeLogProbe dealloc"), std::string::npos) << line;
    EXPECT_EQ(line.find("neverSent"), std::string::npos) << line;
    // Space-separated fields, the types written without spaces.
    bool isClass = line.rfind("class ", 0) == 0;
    EXPECT_EQ(std::count(line.begin(), line.end(), ' '), isClass ? 2 : 3) << line;
  }
}

TEST(RuntimeLog, IsOffWithoutAFileName) {
  std::string path = logPath();
  auto run = runCommand("FRAMEGLASS_RUNTIME_LOG= '" RUNTIME_LOG_SENDER "'");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_EQ(run.output, "");
  EXPECT_FALSE(std::ifstream(path).good());
}

TEST(RuntimeLog, SaysSoWhenItCannotWrite) {
  auto run = runSender(::testing::TempDir() + "no-such-folder/runtime-log.txt");
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.output.find("cannot write the runtime log"), std::string::npos) << run.output;
}
