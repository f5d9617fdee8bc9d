#pragma once

#include "Scene.h"

#include <cstddef>
#include <string>

// The largest scene file read.
inline constexpr std::size_t kLargestSceneFile = std::size_t{16} << 20;

// Reads and checks a scene file, which must be a regular one (a device or a
// pipe is refused unread); throws SceneError naming what is wrong and
// where.
Scene readSceneFile(const std::string &path);
// The same for scene text; name is how messages refer to it.
Scene readSceneText(const std::string &text, const std::string &name);
