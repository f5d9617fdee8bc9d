#pragma once

#include "Scene.h"

#include <string>

// Plays a checked scene in manual time, so each run gives the same pictures,
// writing its screenshots and animations into outFolder and telling each
// call and its result on standard output. Everything the scene needs from
// the libraries is bound before anything is written: a missing library or
// export throws SceneError naming the step.
void playScene(const Scene &scene, const std::string &outFolder);
