#include "FileText.h"
#include "RenderFixture.h"

#include "metal/ShaderCacheDirectory.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::metal::ShaderCacheDirectory;
using platform::metal::ShaderCacheLocation;
using platform::testing::shaderCompilerRuns;

namespace {

const char *kTrivial = R"(
#include <metal_stdlib>
using namespace metal;
vertex float4 v(uint id [[vertex_id]]) { return float4(float(id), 0.0f, 0.0f, 1.0f); }
fragment float4 f() { return float4(1.0f, 1.0f, 1.0f, 1.0f); }
)";
const char *kOther = R"(
#include <metal_stdlib>
using namespace metal;
vertex float4 v(uint id [[vertex_id]]) { return float4(0.0f, float(id), 0.0f, 1.0f); }
fragment float4 f() { return float4(0.0f, 1.0f, 1.0f, 1.0f); }
)";

constexpr uid_t kOtherUser = 65534;

// A folder of its own for one test, private to the user, removed afterwards.
class ScratchDirectory {
public:
  ScratchDirectory() {
    char path[] = "/tmp/metal-cache-test-XXXXXX";
    path_ = mkdtemp(path);
  }
  ~ScratchDirectory() { fs::remove_all(path_); }
  const std::string &path() const { return path_; }

private:
  std::string path_;
};

void replaceFile(const fs::path &path, const std::string &contents) {
  fs::path fresh = path.string() + ".fresh";
  std::ofstream(fresh, std::ios::binary) << contents;
  fs::rename(fresh, path);
}

} // namespace

// The scratch folder stands for XDG_CACHE_HOME.
class ShaderCache : public RenderFixture {
protected:
  void SetUp() override {
    RenderFixture::SetUp();
    platform::testing::setShaderCacheRoot(root.path());
  }

  std::string cacheFolder() const { return root.path() + "/stand-in-metal/shaders"; }

  std::vector<fs::path> cachedObjects() const {
    std::vector<fs::path> objects;
    for (auto &entry : fs::directory_iterator(cacheFolder()))
      if (entry.path().extension() == ".so")
        objects.push_back(entry.path());
    return objects;
  }

  // The cached object of the one source compiled so far.
  fs::path onlyObject() const {
    auto objects = cachedObjects();
    EXPECT_EQ(objects.size(), 1u);
    return objects.empty() ? fs::path() : objects.front();
  }

  ScratchDirectory root;
};

TEST_F(ShaderCache, CompilesEachSourceOnceAndReusesTheCachedLibrary) {
  ASSERT_TRUE(compile(kTrivial));
  EXPECT_EQ(shaderCompilerRuns(), 1);
  auto again = compile(kTrivial);
  ASSERT_TRUE(again);
  EXPECT_EQ(shaderCompilerRuns(), 1) << "the second library comes from the cache";
  EXPECT_TRUE(again->newFunctionWithName("f"));
  ASSERT_TRUE(compile(kOther));
  EXPECT_EQ(shaderCompilerRuns(), 2) << "other text, other library";
  std::vector<std::string> files;
  std::vector<std::string> folders;
  for (auto &entry : fs::directory_iterator(cacheFolder()))
    if (entry.is_directory())
      folders.push_back(entry.path().filename().string().substr(0, 8));
    else
      files.push_back(entry.path().extension());
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (std::vector<std::string>{".so", ".so", ".sum", ".sum"}))
      << "each object with its record, and no temporary files";
  EXPECT_EQ(folders, std::vector<std::string>{"headers-"}) << "the shading-language headers";
}

// Processes that build one source at once file the same bytes, so that an
// object and a record filed by different builders still match.
TEST_F(ShaderCache, EveryBuildOfASourceGivesTheSameBytes) {
  ASSERT_TRUE(compile(kTrivial));
  fs::path object = onlyObject();
  std::string first = readFile(object);
  fs::remove(object);
  ASSERT_TRUE(compile(kTrivial));
  EXPECT_EQ(shaderCompilerRuns(), 2);
  EXPECT_TRUE(readFile(object) == first);
}

TEST_F(ShaderCache, MakesTheMissingFoldersPrivately) {
  ASSERT_TRUE(compile(kTrivial));
  for (auto folder : {root.path() + "/stand-in-metal", cacheFolder()}) {
    struct stat info {};
    ASSERT_EQ(lstat(folder.c_str(), &info), 0) << folder;
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    EXPECT_EQ(info.st_mode & 0777, 0700u) << folder;
  }
}

enum class Damage {
  truncated,
  oneByteChanged,
  recordMissing,
  linkToAnotherObject,
  pipe,
  recordIsAPipe,
  // Sparse files far larger than memory: told by their size, never read.
  oversized,
  recordOversized
};

class DamagedObject : public ShaderCache, public ::testing::WithParamInterface<Damage> {};

// Caps the process's address space at what it uses and a little more while
// it lives, so that reading a huge file whole fails at once instead of
// filling the machine's memory.
class AddressSpaceCap {
public:
  AddressSpaceCap() {
    getrlimit(RLIMIT_AS, &previous_);
    std::ifstream statm("/proc/self/statm");
    unsigned long long pages = 0;
    statm >> pages;
    rlimit capped = previous_;
    capped.rlim_cur = pages * static_cast<unsigned long long>(sysconf(_SC_PAGESIZE)) + (2ull << 30);
    setrlimit(RLIMIT_AS, &capped);
  }
  ~AddressSpaceCap() { setrlimit(RLIMIT_AS, &previous_); }

private:
  rlimit previous_{};
};

constexpr std::uintmax_t kHuge = std::uintmax_t{1} << 36;

// What is cached is checked against its record before it is loaded: a damaged
// object is built again and replaced, and the cache heals.
TEST_P(DamagedObject, IsBuiltAgainAndReplaced) {
  fs::path object;
  std::string reason;
  if (GetParam() == Damage::linkToAnotherObject) {
    ASSERT_TRUE(compile(kOther));
    fs::path other = onlyObject();
    ASSERT_TRUE(compile(kTrivial));
    for (auto &path : cachedObjects())
      if (path != other)
        object = path;
    fs::remove(object);
    fs::create_symlink(other, object);
    fs::copy_file(fs::path(other).replace_extension(".sum"),
                  fs::path(object).replace_extension(".sum"), fs::copy_options::overwrite_existing);
    reason = "is a symbolic link";
  } else {
    ASSERT_TRUE(compile(kTrivial));
    object = onlyObject();
    std::string bytes = readFile(object);
    ASSERT_GT(bytes.size(), 1000u);
    switch (GetParam()) {
    case Damage::truncated:
      replaceFile(object, bytes.substr(0, 1000));
      reason = "does not match its record (1000 bytes)";
      break;
    case Damage::oneByteChanged:
      bytes[bytes.size() / 2] ^= 0x20;
      replaceFile(object, bytes);
      reason = "does not match its record";
      break;
    case Damage::recordMissing:
      fs::remove(fs::path(object).replace_extension(".sum"));
      reason = "has no record of its size and digest";
      break;
    // Opened without waiting for a writer, or the build would hang.
    case Damage::pipe:
      fs::remove(object);
      ASSERT_EQ(mkfifo(object.c_str(), 0600), 0);
      reason = "is not a file of this user's alone";
      break;
    case Damage::recordIsAPipe: {
      auto record = fs::path(object).replace_extension(".sum");
      fs::remove(record);
      ASSERT_EQ(mkfifo(record.c_str(), 0600), 0);
      reason = "has no record of its size and digest";
      break;
    }
    case Damage::oversized:
      fs::resize_file(object, kHuge);
      reason = "does not match its record (" + std::to_string(kHuge) + " bytes)";
      break;
    case Damage::recordOversized:
      fs::resize_file(fs::path(object).replace_extension(".sum"), kHuge);
      reason = "has no record of its size and digest";
      break;
    default:
      break;
    }
  }
  int runs = shaderCompilerRuns();

  ::testing::internal::CaptureStderr();
  std::shared_ptr<NSError> error;
  std::shared_ptr<MTLLibrary> library;
  {
    AddressSpaceCap cap;
    library = compile(kTrivial, &error);
  }
  std::string told = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(library) << error->localizedDescription();
  EXPECT_TRUE(library->newFunctionWithName("v"));
  EXPECT_EQ(shaderCompilerRuns(), runs + 1);
  EXPECT_NE(told.find(object.string() + " " + reason), std::string::npos) << told;
  EXPECT_NE(told.find("building it again"), std::string::npos) << told;
  struct stat info {};
  ASSERT_EQ(lstat(object.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode)) << "the object itself is in place again";

  library.reset();
  EXPECT_TRUE(compile(kTrivial));
  EXPECT_EQ(shaderCompilerRuns(), runs + 1) << "the replaced object is used from then on";
}

INSTANTIATE_TEST_SUITE_P(Cached, DamagedObject,
                         ::testing::Values(Damage::truncated, Damage::oneByteChanged,
                                           Damage::recordMissing, Damage::linkToAnotherObject,
                                           Damage::pipe, Damage::recordIsAPipe, Damage::oversized,
                                           Damage::recordOversized));

// One unsafe set-up each: the scratch folder is the cache root and holds the
// folders the stand-in would make; what the case changes is in setUp.
struct UnsafeFolder {
  const char *name;
  void (*setUp)(const std::string &root);
  const char *reason;
  bool needsRoot = false;
};

const UnsafeFolder kUnsafeFolders[] = {
    {"RootWritableByOthers", [](const std::string &root) { chmod(root.c_str(), 0777); },
     "writable by other users (mode 0777)"},
    {"RootOwnedByAnotherUser",
     [](const std::string &root) { ASSERT_EQ(chown(root.c_str(), kOtherUser, 0), 0); },
     "belongs to another user", true},
    {"FolderBelowOwnedByAnotherUser",
     [](const std::string &root) {
       std::string folder = root + "/stand-in-metal";
       mkdir(folder.c_str(), 0700);
       ASSERT_EQ(chown(folder.c_str(), kOtherUser, 0), 0);
     },
     "belongs to another user", true},
    {"FolderBelowIsALink",
     [](const std::string &root) {
       mkdir((root + "/elsewhere").c_str(), 0700);
       symlink((root + "/elsewhere").c_str(), (root + "/stand-in-metal").c_str());
     },
     "stand-in-metal is a symbolic link"},
    {"FolderBelowIsAFile",
     [](const std::string &root) { std::ofstream(root + "/stand-in-metal") << "x"; },
     "Not a directory"},
    {"CacheFolderOpenToOthers",
     [](const std::string &root) {
       fs::create_directories(root + "/stand-in-metal/shaders");
       chmod((root + "/stand-in-metal").c_str(), 0700);
       chmod((root + "/stand-in-metal/shaders").c_str(), 0755);
     },
     "open to other users (mode 0755)"},
    {"CacheFolderOwnedByAnotherUser",
     [](const std::string &root) {
       fs::create_directories(root + "/stand-in-metal/shaders");
       chmod((root + "/stand-in-metal").c_str(), 0700);
       chmod((root + "/stand-in-metal/shaders").c_str(), 0700);
       ASSERT_EQ(chown((root + "/stand-in-metal/shaders").c_str(), kOtherUser, 0), 0);
     },
     "belongs to another user", true},
};

class CacheFolder : public ShaderCache, public ::testing::WithParamInterface<UnsafeFolder> {};

TEST_P(CacheFolder, IsRefusedAndSaysWhyOnce) {
  if (GetParam().needsRoot && geteuid() != 0)
    GTEST_SKIP() << "only root can give a folder to another user";
  GetParam().setUp(root.path());
  ::testing::internal::CaptureStderr();
  std::shared_ptr<NSError> error;
  EXPECT_FALSE(compile(kTrivial, &error));
  EXPECT_FALSE(compile(kTrivial));
  std::string told = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(error);
  std::string reason = error->localizedDescription();
  EXPECT_NE(reason.find(GetParam().reason), std::string::npos) << reason;
  EXPECT_EQ(shaderCompilerRuns(), 0);
  auto said = told.find(reason);
  EXPECT_NE(said, std::string::npos) << told;
  EXPECT_EQ(told.find(reason, said + 1), std::string::npos) << "told once: " << told;
}

INSTANTIATE_TEST_SUITE_P(Unsafe, CacheFolder, ::testing::ValuesIn(kUnsafeFolders),
                         [](const auto &info) { return std::string(info.param.name); });

// The folder of shading-language headers inside the cache, once a first
// build has made it, as the case changes it.
struct UnsafeHeaders {
  const char *name;
  void (*change)(const fs::path &headers);
  const char *reason;
};

const UnsafeHeaders kUnsafeHeaders[] = {
    {"ALink",
     [](const fs::path &headers) {
       fs::path elsewhere = headers.string() + "-elsewhere";
       fs::rename(headers, elsewhere);
       fs::create_symlink(elsewhere, headers);
     },
     "is a symbolic link"},
    {"OpenToOthers", [](const fs::path &headers) { chmod(headers.c_str(), 0755); },
     "is open to other users (mode 0755)"},
};

class HeadersFolder : public ShaderCache, public ::testing::WithParamInterface<UnsafeHeaders> {};

TEST_P(HeadersFolder, IsRefusedLikeEveryFolderOfTheCache) {
  ASSERT_TRUE(compile(kTrivial));
  fs::path headers;
  for (auto &entry : fs::directory_iterator(cacheFolder()))
    if (entry.is_directory())
      headers = entry.path();
  ASSERT_FALSE(headers.empty());
  GetParam().change(headers);
  std::shared_ptr<NSError> error;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(compile(kOther, &error));
  EXPECT_FALSE(compile(kOther));
  std::string told = ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(error);
  std::string reason = error->localizedDescription();
  EXPECT_NE(reason.find(headers.string() + " " + GetParam().reason), std::string::npos) << reason;
  EXPECT_EQ(shaderCompilerRuns(), 1);
  auto said = told.find(reason);
  EXPECT_NE(said, std::string::npos) << told;
  EXPECT_EQ(told.find(reason, said + 1), std::string::npos) << "told once: " << told;
}

INSTANTIATE_TEST_SUITE_P(Unsafe, HeadersFolder, ::testing::ValuesIn(kUnsafeHeaders),
                         [](const auto &info) { return std::string(info.param.name); });

// The process id of one that has ended.
pid_t endedProcess() {
  pid_t child = fork();
  if (child == 0)
    _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// A build killed half way leaves its source, its object and its record
// under names of its own; the next build removes them, and leaves alone
// those of processes still running.
TEST_F(ShaderCache, ABuildRemovesWhatEndedBuildsLeftBehind) {
  ASSERT_TRUE(compile(kTrivial));
  fs::path headers;
  for (auto &entry : fs::directory_iterator(cacheFolder()))
    if (entry.is_directory())
      headers = entry.path();
  std::string ended = std::to_string(endedProcess()), running = std::to_string(getpid());
  const fs::path left[] = {fs::path(cacheFolder()) / ("0123abcd." + ended + ".0.cpp"),
                           fs::path(cacheFolder()) / ("0123abcd." + ended + ".1.so"),
                           fs::path(cacheFolder()) / ("0123abcd." + ended + ".1.so.sum"),
                           headers / ("metal_stdlib." + ended + ".7.tmp")};
  const fs::path kept[] = {fs::path(cacheFolder()) / ("0123abcd." + running + ".9.cpp"),
                           fs::path(cacheFolder()) / ("notes." + ended + ".txt")};
  for (auto &path : left)
    std::ofstream(path) << "left behind";
  for (auto &path : kept)
    std::ofstream(path) << "in use";

  ASSERT_TRUE(compile(kOther));
  for (auto &path : left)
    EXPECT_FALSE(fs::exists(path)) << path;
  for (auto &path : kept)
    EXPECT_TRUE(fs::exists(path)) << path;
}

TEST_F(ShaderCache, RootMayBeALinkToASafeFolderButNotToAnUnsafeOne) {
  std::string safe = root.path() + "/safe", open = root.path() + "/open";
  mkdir(safe.c_str(), 0700);
  mkdir(open.c_str(), 0700);
  chmod(open.c_str(), 0777);
  symlink(safe.c_str(), (root.path() + "/to-safe").c_str());
  symlink(open.c_str(), (root.path() + "/to-open").c_str());
  std::string problem;
  EXPECT_TRUE(ShaderCacheDirectory::open({root.path() + "/to-safe", true, {"a"}}, problem))
      << problem;
  EXPECT_FALSE(ShaderCacheDirectory::open({root.path() + "/to-open", true, {"a"}}, problem));
  EXPECT_NE(problem.find("writable by other users"), std::string::npos) << problem;
}

std::size_t openDescriptors() {
  return static_cast<std::size_t>(
      std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
}

TEST_F(ShaderCache, HoldsItsFolderOpenOnlyWhileInUse) {
  std::size_t before = openDescriptors();
  std::string problem;
  {
    auto directory = ShaderCacheDirectory::open({root.path(), true, {"a", "b"}}, problem);
    ASSERT_TRUE(directory) << problem;
    EXPECT_EQ(openDescriptors(), before + 1) << "the folder alone, not those above it";
    auto moved = std::move(*directory);
  }
  EXPECT_EQ(openDescriptors(), before);
}

TEST_F(ShaderCache, AMissingHomeIsNeverMadeNorAnyFolderAboveIt) {
  std::string home = root.path() + "/home/user";
  std::string problem;
  EXPECT_FALSE(ShaderCacheDirectory::open({home, false, {".cache", "x"}}, problem));
  EXPECT_NE(problem.find("does not exist"), std::string::npos) << problem;
  EXPECT_FALSE(fs::exists(root.path() + "/home"));
}

TEST_F(ShaderCache, AMissingCacheRootIsMadeButNoFolderAboveIt) {
  std::string problem;
  EXPECT_FALSE(ShaderCacheDirectory::open({root.path() + "/a/cache", true, {"x"}}, problem));
  EXPECT_FALSE(fs::exists(root.path() + "/a"));
  auto made = ShaderCacheDirectory::open({root.path() + "/cache", true, {"x"}}, problem);
  ASSERT_TRUE(made) << problem;
  EXPECT_EQ(made->path(), root.path() + "/cache/x");
  struct stat info {};
  ASSERT_EQ(stat((root.path() + "/cache").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

struct LocationCase {
  const char *xdgCacheHome, *home, *accountHome;
  const char *expected;
};

class CacheLocation : public ::testing::TestWithParam<LocationCase> {};

// Relative values are ignored, as the base-directory convention says.
TEST_P(CacheLocation, IsTheFirstAbsoluteFolderOfXdgCacheHomeHomeAndTheAccount) {
  auto &c = GetParam();
  auto location = platform::metal::shaderCacheLocation(c.xdgCacheHome, c.home, c.accountHome);
  EXPECT_EQ(location ? location->path() : "none", c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environment, CacheLocation,
    ::testing::Values(
        LocationCase{"/x/cache", "/home/u", "/home/a", "/x/cache/stand-in-metal/shaders"},
        LocationCase{"cache", "/home/u", "/home/a", "/home/u/.cache/stand-in-metal/shaders"},
        LocationCase{"", "/home/u", nullptr, "/home/u/.cache/stand-in-metal/shaders"},
        LocationCase{nullptr, "home/u", "/home/a", "/home/a/.cache/stand-in-metal/shaders"},
        LocationCase{"cache", "home/u", "home/a", "none"},
        LocationCase{nullptr, nullptr, nullptr, "none"}));

TEST(CacheLocationKind, OnlyXdgCacheHomeMayBeMade) {
  EXPECT_TRUE(platform::metal::shaderCacheLocation("/x", "/home/u", nullptr)->rootMayBeMade);
  EXPECT_FALSE(platform::metal::shaderCacheLocation(nullptr, "/home/u", nullptr)->rootMayBeMade);
}

// Under a file-size limit too small for the build, the build fails with the
// reason and the process goes on: no signal ends it, whether the stand-in's
// own write passes the limit (a long source) or the compiler's (the object).
TEST_F(ShaderCache, ABuildPastTheFileSizeLimitFailsWithItsReasonInsteadOfEndingTheProcess) {
  ASSERT_TRUE(compile(kTrivial)) << "the shading-language headers in place";
  for (std::size_t padding : {16384, 0}) {
    pid_t child = fork();
    if (child == 0) {
      rlimit limit{8192, 8192};
      setrlimit(RLIMIT_FSIZE, &limit);
      std::shared_ptr<NSError> error;
      auto library = compile(kOther + std::string(padding, ' '), &error);
      bool said =
          error && error->localizedDescription().find("File too large") != std::string::npos;
      // The signal is the thread's own again once the build is over.
      sigset_t held;
      pthread_sigmask(SIG_BLOCK, nullptr, &held);
      _exit(library ? 1 : padding == 0 && !said ? 2 : sigismember(&held, SIGXFSZ) ? 3 : 0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << padding;
  }
}
