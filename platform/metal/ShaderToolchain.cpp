#include "metal/ShaderToolchain.h"

#include "MetalHeaders.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::metal {

namespace {

bool isExecutableFile(const std::string &path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Whether the file a compiler's path leads to, through its links, is clang.
bool isClangCompiler(const std::string &path) {
  char resolved[PATH_MAX];
  std::string target = realpath(path.c_str(), resolved) ? resolved : path;
  std::string name = target.substr(target.rfind('/') + 1);
  return name.find("clang") != std::string::npos;
}

std::string readFile(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

std::string fingerprint(const std::vector<std::pair<std::string, std::string>> &files) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (auto &[name, text] : files)
    for (const std::string *part : {&name, &text})
      for (unsigned char c : *part + '\0')
        hash = (hash ^ c) * 0x100000001b3ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return hex;
}

// Written under a name of this process's own and renamed into place, so a
// reader never sees half a header.
bool writeAtomically(const std::string &path, const std::string &text) {
  std::string temporary = path + "." + std::to_string(getpid()) + ".tmp";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0)
    return false;
  std::size_t written = 0;
  while (written < text.size()) {
    ssize_t n = write(fd, text.data() + written, text.size() - written);
    if (n < 0 && errno == EINTR)
      continue;
    if (n <= 0)
      break;
    written += static_cast<std::size_t>(n);
  }
  bool ok = close(fd) == 0 && written == text.size();
  if (!ok || rename(temporary.c_str(), path.c_str()) != 0) {
    unlink(temporary.c_str());
    return false;
  }
  return true;
}

} // namespace

ShaderCompilerChoice findShaderCompiler(const std::string &configured, const char *searchPath) {
  std::string lookedFor;
  if (!configured.empty()) {
    if (isExecutableFile(configured))
      return {configured, isClangCompiler(configured), {}};
    lookedFor = configured;
  }
  std::string path = searchPath ? searchPath : "";
  for (const char *name : {"clang++", "g++", "c++"}) {
    std::size_t start = 0;
    while (start <= path.size()) {
      std::size_t end = path.find(':', start);
      if (end == std::string::npos)
        end = path.size();
      std::string folder = path.substr(start, end - start);
      // Only absolute folders: a relative one would depend on where the
      // process happens to run.
      if (!folder.empty() && folder.front() == '/') {
        std::string candidate = folder + "/" + name;
        if (isExecutableFile(candidate))
          return {candidate, isClangCompiler(candidate), {}};
      }
      start = end + 1;
    }
  }
  return {{},
          false,
          "no C++ compiler to build shaders with: looked for " +
              (lookedFor.empty() ? std::string() : lookedFor + ", then for ") +
              "clang++, g++ and c++ in the PATH (" + path + ")"};
}

const ShaderCompilerChoice &shaderCompiler() {
  static const ShaderCompilerChoice choice =
      findShaderCompiler(METAL_SHADER_COMPILER, std::getenv("PATH"));
  return choice;
}

const std::vector<std::pair<std::string, std::string>> &shaderHeaders() {
  static const std::vector<std::pair<std::string, std::string>> headers{
      {"metal_math", kMetalMathHeader},
      {"metal_stage_abi", kMetalStageAbiHeader},
      {"metal_stage_values", kMetalStageValuesHeader},
      {"metal_stdlib", kMetalStdlibHeader},
  };
  return headers;
}

std::string shaderHeaderDirectory(const std::string &cacheDirectory, std::string &error) {
  auto &headers = shaderHeaders();
  std::string folder = cacheDirectory + "/headers-" + fingerprint(headers);
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    error = "cannot create " + folder + ": " + std::strerror(errno);
    return {};
  }
  for (auto &[name, text] : headers) {
    std::string path = folder + "/" + name;
    if (readFile(path) == text)
      continue;
    if (!writeAtomically(path, text)) {
      error = "cannot write " + path + ": " + std::strerror(errno);
      return {};
    }
  }
  return folder;
}

} // namespace platform::metal
