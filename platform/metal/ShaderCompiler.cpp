#include "metal/ShaderCompiler.h"

#include "ProcessState.h"
#include "metal/ContentHash.h"
#include "metal/FileSizeSignalHold.h"
#include "metal/ShaderCacheDirectory.h"
#include "metal/ShaderToolchain.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <fstream>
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
// which shaders never observe, are given up. A multiply and add are fused
// only within one expression, as the source writes it, never across
// statements: fused that far, what rounds how would depend on the code
// around it once inlined, and a value one entry point computes for another
// (a kernel's table that a fragment function reads) must round as it would
// where it is used. (GCC 12 takes this as no contraction at all.) That is
// the safe mode; the relaxed one may also reassociate, use reciprocals and
// fuse anywhere, and the fast one, the platform's default, also assumes no
// NaN or infinity. Each is its own switches, never -ffast-math, which would
// link code that flushes denormals for the whole process at load. Tuned for
// this processor on x86_64; on aarch64 for the baseline that every one runs,
// since the compiler may be a cross compiler, which knows no native one.
std::vector<std::string> compilerFlags(bool isClang, MTLMathMode mathMode) {
  std::vector<std::string> flags = {
      "-std=c++20",
      "-O3",
      "-fPIC",
      "-shared",
      "-fvisibility=hidden",
      "-fno-exceptions",
      "-fno-math-errno",
      "-fno-trapping-math",
      "-fopenmp-simd",
      "-Wno-attributes",
  };
#if defined(__x86_64__)
  flags.push_back("-march=native");
#endif
  if (mathMode == MTLMathModeSafe)
    flags.push_back("-ffp-contract=on");
  else
    flags.insert(flags.end(), {"-ffp-contract=fast", "-fassociative-math", "-freciprocal-math",
                               "-fno-signed-zeros"});
  if (mathMode == MTLMathModeFast)
    flags.push_back("-ffinite-math-only");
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
  // A sanitized process's shaders are checked as its own code is: a read
  // past a buffer or a thread array aborts with the sanitizer's report.
  if (const std::string sanitizers = METAL_SHADER_SANITIZERS; !sanitizers.empty())
    flags.insert(flags.end(), {"-fsanitize=" + sanitizers, "-fno-sanitize-recover=all",
                               "-fno-omit-frame-pointer"});
  return flags;
}

std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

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
std::string cacheKey(const std::string &translationUnit, const ShaderCompilerChoice &compiler,
                     const std::vector<std::string> &flags) {
  ContentHash hash;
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
  for (auto &flag : flags)
    hash.add(flag);
  hash.add(processorDescription());
  return hash.hex();
}

// Runs the compiler directly (no shell) in the cache folder open on
// directory, its output and errors collected. The unit comes in on standard
// input, so that no file name of this process's own ends up in the object
// and every process builds the same bytes.
bool runCompiler(const ShaderCompilerChoice &compiler, const std::vector<std::string> &flags,
                 int directory, const std::string &includeDirectory, const std::string &input,
                 const std::string &output, std::string &messages) {
  std::vector<std::string> args = {compiler.path};
  args.insert(args.end(), flags.begin(), flags.end());
  args.insert(args.end(), {"-I", includeDirectory, "-x", "c++", "-", "-o", output});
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
  posix_spawn_file_actions_addfchdir_np(&actions, directory);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, input.c_str(), O_RDONLY, 0);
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

// A refusal to use the cache or an object in it, told once per process.
void sayOnce(const std::string &refusal) {
  {
    std::lock_guard lock(state().metal.mutex);
    if (!state().metal.refusalsSaid.insert(refusal).second)
      return;
  }
  std::fprintf(stderr, "Metal: %s\n", refusal.c_str());
}

} // namespace

std::string shaderCacheDirectory() {
  auto location = shaderCacheLocation();
  return location ? location->path() : std::string();
}

CompileResult compileShader(const std::string &translationUnit, MTLMathMode mathMode) {
  auto location = shaderCacheLocation();
  std::string problem = "no absolute home or XDG_CACHE_HOME folder to keep compiled shaders in";
  auto directory = location ? ShaderCacheDirectory::open(*location, problem) : std::nullopt;
  if (!directory) {
    sayOnce(problem);
    return {nullptr, problem};
  }
  auto &compiler = shaderCompiler();
  if (!compiler.error.empty())
    return {nullptr, compiler.error};
  const auto flags = compilerFlags(compiler.isClang, mathMode);
  std::string key = cacheKey(translationUnit, compiler, flags);
  if (auto module = directory->load(key, problem))
    return {module, {}};
  if (!problem.empty())
    sayOnce(problem + "; building it again");

  // Built under names of this process's own, then renamed into place, so
  // that processes building the same library at once never see half a file.
  FileSizeSignalHold hold;
  directory->removeLeftovers();
  std::string input = ShaderCacheDirectory::temporaryName(key, "cpp");
  std::string output = ShaderCacheDirectory::temporaryName(key, "so");
  // Named relative to the cache folder, where the compiler runs.
  std::string includeDirectory = shaderHeaderDirectory(*directory, problem);
  if (includeDirectory.empty()) {
    sayOnce(problem);
    return {nullptr, problem};
  }
  if (!directory->create(input, translationUnit, problem))
    return {nullptr, problem};
  std::string messages;
  bool built = runCompiler(compiler, flags, directory->descriptor(), includeDirectory, input,
                           output, messages);
  directory->remove(input);
  if (!built) {
    directory->remove(output);
    return {nullptr, messages};
  }
  problem.clear();
  auto module = directory->store(output, key, problem);
  return {module, problem};
}

} // namespace platform::metal
