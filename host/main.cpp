#include "CommandLine.h"
#include "DefaultScene.h"
#include "scene/ScenePlayer.h"
#include "scene/SceneReader.h"

#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
  CommandLine line;
  try {
    line = parseCommandLine({argv + 1, argv + argc});
  } catch (const std::invalid_argument &error) {
    std::fprintf(stderr, "host: %s\n\n%s", error.what(), usageText());
    return 2;
  }
  if (line.help) {
    std::printf("%s", usageText());
    return 0;
  }
  try {
    auto outcome = playScene(line.scene ? readSceneFile(*line.scene)
                                        : readSceneText(kDefaultScene, "main job"),
                             line.outFolder, line.machoFolder);
    if (outcome.glowDrewNothing) {
      std::fprintf(stderr, "host: a glow was switched on and drew no frame\n");
      return 3;
    }
    return 0;
  } catch (const SceneError &error) {
    std::fprintf(stderr, "host: scene %s\n", error.what());
    return 2;
  } catch (const std::exception &error) {
    std::fprintf(stderr, "host: %s\n", error.what());
    return 1;
  }
}
