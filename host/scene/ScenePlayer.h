#pragma once

#include "Scene.h"

#include <optional>
#include <string>

// The file in the out folder that keeps the lines a scene tells.
inline constexpr const char kLogFile[] = "log.txt";

// How a played scene went.
struct SceneOutcome {
  // A glow was switched on and its overlay never showed a frame.
  bool glowDrewNothing = false;
};

// Plays a checked scene in manual time, so each run gives the same pictures,
// writing its screenshots, animations, states and drawables into outFolder
// and telling each step, its result and what it changed on standard output
// and in the log. Everything the scene needs from the libraries is bound
// before anything is written: a missing library or export throws SceneError
// naming the step.
// With machoFolder, the libraries are its Mach-O dylibs instead of the .so
// files next to the executable.
SceneOutcome playScene(const Scene &scene, const std::string &outFolder,
                       const std::optional<std::string> &machoFolder = std::nullopt);
