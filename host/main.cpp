#include "CommandLine.h"
#include "DefaultScene.h"
#include "scene/PrintableText.h"
#include "scene/ScenePlayer.h"
#include "scene/SceneReader.h"

#include <csignal>
#include <cstdio>
#include <exception>

int main(int argc, char **argv) {
  // A file-size limit then fails the write that passes it, which the player
  // reports and cleans up after, instead of ending the process.
  std::signal(SIGXFSZ, SIG_IGN);
  CommandLine line;
  try {
    line = parseCommandLine({argv + 1, argv + argc});
  } catch (const std::invalid_argument &error) {
    std::fprintf(stderr, "host: %s\n\n%s", printableText(error.what()).c_str(), usageText());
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
    std::fprintf(stderr, "host: %s\n", printableText(error.what()).c_str());
    return 1;
  }
}
