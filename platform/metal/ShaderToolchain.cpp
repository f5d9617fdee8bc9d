#include "metal/ShaderToolchain.h"

#include "MetalHeaders.h"
#include "metal/ShaderCacheDirectory.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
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

std::string shaderHeaderDirectory(const ShaderCacheDirectory &cache, std::string &error) {
  auto &headers = shaderHeaders();
  std::string name = "headers-" + fingerprint(headers);
  auto folder = cache.folder(name, error);
  if (!folder)
    return {};
  folder->removeLeftovers();
  for (auto &[header, text] : headers)
    if (folder->read(header, text.size()) != text && !folder->replace(header, text, error))
      return {};
  return name;
}

} // namespace platform::metal
