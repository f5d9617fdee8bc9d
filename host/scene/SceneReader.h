#pragma once

#include "Scene.h"

#include <string>

// Reads and checks a scene file; throws SceneError naming what is wrong and
// where.
Scene readSceneFile(const std::string &path);
// The same for scene text; name is how messages refer to it.
Scene readSceneText(const std::string &text, const std::string &name);
