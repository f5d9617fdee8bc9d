#pragma once

#include "Scene.h"

#include <string>

// The file in the out folder that keeps the lines a scene tells.
inline constexpr const char kLogFile[] = "log.txt";

// Plays a checked scene in manual time, so each run gives the same pictures,
// writing its screenshots and animations into outFolder and telling each
// call, its result and what it changed on standard output and in the log. Everything the scene
// needs from the libraries is bound before anything is written: a missing library or export throws
// SceneError naming the step.
void playScene(const Scene &scene, const std::string &outFolder);
