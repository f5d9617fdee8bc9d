#include "CommandRun.h"
#include "MessageCheck.h"
#include "SdkData.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

namespace fs = std::filesystem;

namespace {

// A problem's line names what to look at; this says where the rows come
// from.
constexpr const char *kWhereRowsComeFrom =
    "(the rows are a copy in tests/sdk/data: tools/sdk-subset.sh copies the ones the log names "
    "from the SDK tables; what the SDK does not have goes into one of the lists there, with the "
    "reason)";

std::string joined(const std::vector<std::string> &lines) {
  std::string text;
  for (auto &line : lines)
    text += line + "\n";
  return text;
}

// One run of every export, its runtime log held to the project's copy of the
// SDK tables.
class LibrariesAgainstSdk : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    std::string pattern = (fs::path(::testing::TempDir()) / "sdk-check-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    folder_ = new fs::path(pattern);
    fs::path logFile = *folder_ / "runtime.log";
    run_ = new CommandRun(
        runCommand("FRAMEGLASS_RUNTIME_LOG='" + logFile.string() + "' '" + EVERY_EXPORT + "'"));
    std::ifstream logText(logFile);
    log_ = new RuntimeLogLines(readRuntimeLog(logText));
    data_ = new SdkData(readSdkData(SDK_DATA));
    check_ = new MessageCheck(data_->tables, data_->privateClasses, data_->privateSelectors, *log_);
  }

  static void TearDownTestSuite() {
    delete check_;
    delete data_;
    delete log_;
    delete run_;
    fs::remove_all(*folder_);
    delete folder_;
  }

  static fs::path *folder_;
  static CommandRun *run_;
  static RuntimeLogLines *log_;
  static SdkData *data_;
  static MessageCheck *check_;
};

fs::path *LibrariesAgainstSdk::folder_ = nullptr;
CommandRun *LibrariesAgainstSdk::run_ = nullptr;
RuntimeLogLines *LibrariesAgainstSdk::log_ = nullptr;
SdkData *LibrariesAgainstSdk::data_ = nullptr;
MessageCheck *LibrariesAgainstSdk::check_ = nullptr;

} // namespace

TEST_F(LibrariesAgainstSdk, EveryExportRanAndTheRuntimeWroteWhatItSaw) {
  EXPECT_EQ(run_->status, 0) << run_->output;
  // The stand-in registers its root class's methods whatever runs.
  EXPECT_FALSE(log_->methods.empty()) << "no runtime log";
  EXPECT_EQ(joined(check_->listProblems()), "");
}

TEST_F(LibrariesAgainstSdk, EveryMessageTheLibrariesSendIsDeclaredForItsReceiver) {
  // A log without the sends would pass the check with nothing checked: the
  // run sends at least these, each export one of its own.
  auto sent = [&](const char *className, const char *selector) {
    for (auto &send : log_->sends)
      if (send.className == className && send.selector == selector)
        return true;
    return false;
  };
  EXPECT_TRUE(sent("NSWindow", "invalidateShadow"));
  EXPECT_TRUE(sent("NSWindow", "standardWindowButton:"));
  EXPECT_TRUE(sent("CAMetalDisplayLink", "addToRunLoop:forMode:"));
  EXPECT_EQ(joined(check_->sendProblems()), "") << kWhereRowsComeFrom;
}

TEST_F(LibrariesAgainstSdk, TheirOwnClassesOverrideWithTheInheritedTypes) {
  EXPECT_EQ(joined(check_->ownProblems()), "") << kWhereRowsComeFrom;
}

TEST_F(LibrariesAgainstSdk, EveryMethodTheStandInRegistersIsTheSdks) {
  EXPECT_EQ(joined(check_->standInProblems()), "") << kWhereRowsComeFrom;
}
