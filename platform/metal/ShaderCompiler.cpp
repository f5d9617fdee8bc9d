#include "metal/ShaderCompiler.h"

#include "ProcessState.h"
#include "metal/ShaderToolchain.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <fstream>
#include <pwd.h>
#include <spawn.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace platform::metal {
namespace {

// -O3 with everything inlined into the generated loops, which are marked
// for vectorisation; the math library of the header is branch-free and
// written for IEEE arithmetic, so only errno, trap and exception semantics,
// which shaders never observe, are given up.
std::vector<std::string> compilerFlags(bool isClang) {
  std::vector<std::string> flags = {
      "-std=c++20",
      "-O3",
      "-march=native",
      "-fPIC",
      "-shared",
      "-fvisibility=hidden",
      "-fno-exceptions",
      "-fno-math-errno",
      "-fno-trapping-math",
      "-ffp-contract=fast",
      "-fopenmp-simd",
      "-Wno-attributes",
  };
  // Each compiler's limits on inlining and unrolling, raised so that the
  // shader's functions and its fixed-count loops dissolve into the row loop.
  const std::vector<std::string> limits =
      isClang ? std::vector<std::string>{"-mllvm", "-inline-threshold=100000", "-mllvm",
                                         "-unroll-threshold=100000"}
              : std::vector<std::string>{
                    "--param=max-inline-insns-auto=10000",
                    "--param=max-inline-insns-single=10000",
                    "--param=large-function-growth=100000",
                    "--param=large-function-insns=100000",
                    "--param=inline-unit-growth=100000",
                    "--param=large-stack-frame-growth=100000",
                    "--param=max-completely-peeled-insns=100000",
                    "--param=max-completely-peel-times=64",
                };
  flags.insert(flags.end(), limits.begin(), limits.end());
  return flags;
}

std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Hash {
  std::uint64_t a = 0xcbf29ce484222325ull, b = 0x84222325cbf29ce4ull;
  void add(const std::string &text) {
    for (unsigned char c : text) {
      a = (a ^ c) * 0x100000001b3ull;
      b = (b ^ c) * 0x00000100000001b3ull + 0x9e3779b97f4a7c15ull;
    }
    // A separator, so that ("ab", "c") and ("a", "bc") differ.
    a = (a ^ 0xff) * 0x100000001b3ull;
  }
  std::string hex() const {
    char out[33];
    std::snprintf(out, sizeof out, "%016llx%016llx", static_cast<unsigned long long>(a),
                  static_cast<unsigned long long>(b));
    return out;
  }
};

// The processor the object is tuned for (it is built for the native one), so
// that a cache shared between machines never loads code for another CPU.
std::string processorDescription() {
  std::string description;
  std::string line;
  std::istringstream cpuinfo(readFile("/proc/cpuinfo"));
  bool model = false, flags = false;
  while ((!model || !flags) && std::getline(cpuinfo, line)) {
    if (!model && line.rfind("model name", 0) == 0)
      model = true;
    else if (!flags && line.rfind("flags", 0) == 0)
      flags = true;
    else
      continue;
    description += line + "\n";
  }
  return description;
}

// Everything the object depends on: the unit, each header it may include,
// the compiler binary, the flags and the processor.
std::string cacheKey(const std::string &translationUnit, const ShaderCompilerChoice &compiler) {
  Hash hash;
  hash.add(translationUnit);
  for (auto &[name, text] : shaderHeaders()) {
    hash.add(name);
    hash.add(text);
  }
  hash.add(compiler.path);
  struct stat binary {};
  if (stat(compiler.path.c_str(), &binary) == 0) {
    hash.add(std::to_string(binary.st_size));
    hash.add(std::to_string(binary.st_mtim.tv_sec) + "." + std::to_string(binary.st_mtim.tv_nsec));
  }
  for (auto &flag : compilerFlags(compiler.isClang))
    hash.add(flag);
  hash.add(processorDescription());
  return hash.hex();
}

bool writeFile(const std::string &path, const std::string &text) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0) {
      close(fd);
      return false;
    }
    written += static_cast<size_t>(n);
  }
  return close(fd) == 0;
}

// Runs the compiler directly (no shell), its output and errors collected.
bool runCompiler(const ShaderCompilerChoice &compiler, const std::string &includeDirectory,
                 const std::string &input, const std::string &output, std::string &messages) {
  std::vector<std::string> args = {compiler.path};
  auto flags = compilerFlags(compiler.isClang);
  args.insert(args.end(), flags.begin(), flags.end());
  args.insert(args.end(), {"-I", includeDirectory, "-x", "c++", input, "-o", output});
  std::vector<char *> argv;
  for (auto &arg : args)
    argv.push_back(arg.data());
  argv.push_back(nullptr);

  int pipeFds[2];
  if (pipe2(pipeFds, O_CLOEXEC) != 0) {
    messages = std::string("cannot create a pipe: ") + std::strerror(errno);
    return false;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
  pid_t pid = 0;
  int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(pipeFds[1]);
  {
    std::lock_guard lock(state().metal.mutex);
    ++state().metal.compilerRuns;
  }
  char buffer[4096];
  for (;;) {
    ssize_t n = read(pipeFds[0], buffer, sizeof buffer);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    messages.append(buffer, static_cast<size_t>(n));
  }
  close(pipeFds[0]);
  if (spawned != 0) {
    messages = std::string("cannot run ") + argv[0] + ": " + std::strerror(spawned);
    return false;
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::shared_ptr<ShaderModule> load(const std::string &path, std::string &error) {
  void *handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    error = dlerror();
    return nullptr;
  }
  return std::make_shared<ShaderModule>(handle);
}

std::string defaultCacheDirectory() {
  std::string base;
  if (const char *cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
    base = cache;
  else if (const char *home = std::getenv("HOME"); home && *home)
    base = std::string(home) + "/.cache";
  else if (const passwd *user = getpwuid(geteuid()))
    base = std::string(user->pw_dir) + "/.cache";
  else
    base = "/tmp";
  return base + "/stand-in-metal/shaders";
}

} // namespace

std::string shaderCacheDirectory() {
  {
    std::lock_guard lock(state().metal.mutex);
    if (!state().metal.shaderCacheDirectory.empty())
      return state().metal.shaderCacheDirectory;
  }
  return defaultCacheDirectory();
}

std::string preparePrivateDirectory(const std::string &path) {
  // Parents are created as the user's own private folders too.
  for (size_t slash = path.find('/', 1); slash != std::string::npos;
       slash = path.find('/', slash + 1))
    mkdir(path.substr(0, slash).c_str(), 0700);
  if (mkdir(path.c_str(), 0700) != 0 && errno != EEXIST)
    return "cannot create the shader cache directory " + path + ": " + std::strerror(errno);
  struct stat info {};
  if (lstat(path.c_str(), &info) != 0)
    return "cannot examine the shader cache directory " + path + ": " + std::strerror(errno);
  if (!S_ISDIR(info.st_mode))
    return "the shader cache directory " + path + " is not a directory";
  if (info.st_uid != geteuid())
    return "the shader cache directory " + path + " belongs to another user";
  if ((info.st_mode & 077) != 0) {
    char mode[8];
    std::snprintf(mode, sizeof mode, "%04o", static_cast<unsigned>(info.st_mode & 07777));
    return "the shader cache directory " + path + " is open to other users (mode " + mode + ")";
  }
  return {};
}

CompileResult compileShader(const std::string &translationUnit) {
  std::string directory = shaderCacheDirectory();
  if (auto problem = preparePrivateDirectory(directory); !problem.empty())
    return {nullptr, problem};
  auto &compiler = shaderCompiler();
  if (!compiler.error.empty())
    return {nullptr, compiler.error};
  std::string key = cacheKey(translationUnit, compiler);
  std::string object = directory + "/" + key + ".so";
  std::string error;
  if (access(object.c_str(), R_OK) == 0)
    if (auto module = load(object, error))
      return {module, {}};

  // Built under a name of this process's own, then renamed into place, so
  // that processes building the same library at once never see half a file.
  static std::atomic<unsigned> counter{0};
  std::string stem =
      directory + "/" + key + "." + std::to_string(getpid()) + "." + std::to_string(counter++);
  std::string input = stem + ".cpp", output = stem + ".so";
  if (!writeFile(input, translationUnit))
    return {nullptr, "cannot write " + input + ": " + std::strerror(errno)};
  std::string includeProblem;
  std::string includeDirectory = shaderHeaderDirectory(directory, includeProblem);
  if (includeDirectory.empty()) {
    unlink(input.c_str());
    return {nullptr, includeProblem};
  }
  std::string messages;
  bool built = runCompiler(compiler, includeDirectory, input, output, messages);
  unlink(input.c_str());
  if (!built) {
    unlink(output.c_str());
    return {nullptr, messages};
  }
  if (rename(output.c_str(), object.c_str()) != 0) {
    unlink(output.c_str());
    return {nullptr, "cannot store " + object + ": " + std::strerror(errno)};
  }
  auto module = load(object, error);
  return {module, error};
}

} // namespace platform::metal
