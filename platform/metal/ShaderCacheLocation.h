#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform::metal {

// Where compiled shaders are kept: a root the user chose (a home folder or
// XDG_CACHE_HOME) and the folders below it that the stand-in makes.
struct ShaderCacheLocation {
  std::string root;
  // XDG_CACHE_HOME is made when missing, as the base-directory convention
  // asks; a home folder never is.
  bool rootMayBeMade = false;
  std::vector<std::string> below;

  std::string path() const;
};

// From the environment's values (null when unset) and the account's home
// folder: the first of them that is an absolute path. None when none is.
std::optional<ShaderCacheLocation> shaderCacheLocation(const char *xdgCacheHome, const char *home,
                                                       const char *accountHome);

// The location in use: the test override, else the one of this process's
// environment and account.
std::optional<ShaderCacheLocation> shaderCacheLocation();

} // namespace platform::metal
