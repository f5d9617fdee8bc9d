#include "metal/ShaderCacheLocation.h"

#include "ProcessState.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace platform::metal {
namespace {

bool isAbsolute(const char *path) { return path && path[0] == '/'; }

ShaderCacheLocation belowCacheRoot(std::string root) {
  return {std::move(root), true, {"stand-in-metal", "shaders"}};
}

} // namespace

std::string ShaderCacheLocation::path() const {
  std::string path = root;
  for (auto &folder : below)
    path += "/" + folder;
  return path;
}

std::optional<ShaderCacheLocation> shaderCacheLocation(const char *xdgCacheHome, const char *home,
                                                       const char *accountHome) {
  if (isAbsolute(xdgCacheHome))
    return belowCacheRoot(xdgCacheHome);
  for (const char *folder : {home, accountHome})
    if (isAbsolute(folder))
      return ShaderCacheLocation{folder, false, {".cache", "stand-in-metal", "shaders"}};
  return std::nullopt;
}

std::optional<ShaderCacheLocation> shaderCacheLocation() {
  {
    std::lock_guard lock(state().metal.mutex);
    if (!state().metal.shaderCacheRoot.empty())
      return belowCacheRoot(state().metal.shaderCacheRoot);
  }
  passwd account{}, *found = nullptr;
  char buffer[4096];
  getpwuid_r(geteuid(), &account, buffer, sizeof buffer, &found);
  return shaderCacheLocation(std::getenv("XDG_CACHE_HOME"), std::getenv("HOME"),
                             found ? found->pw_dir : nullptr);
}

} // namespace platform::metal
