#include "CommandLine.h"

CommandLine parseCommandLine(const std::vector<std::string> &arguments) {
  CommandLine line;
  bool outGiven = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string &argument = arguments[i];
    auto value = [&]() -> const std::string & {
      if (i + 1 >= arguments.size())
        throw std::invalid_argument(argument + " needs a value");
      return arguments[++i];
    };
    if (argument == "--help" || argument == "-h") {
      line.help = true;
    } else if (argument == "--scene") {
      line.scene = value();
    } else if (argument == "--out") {
      line.outFolder = value();
      outGiven = true;
    } else {
      throw std::invalid_argument("unknown argument " + argument);
    }
  }
  if (outGiven && !line.scene && !line.help)
    throw std::invalid_argument("--out goes with --scene");
  return line;
}

const char *usageText() {
  return "usage: host [--scene FILE [--out DIR]] [--help]\n"
         "\n"
         "Without arguments, runs the main job: one window, the exports applied to it from\n"
         "a thread of the host's own, each call and its result printed.\n"
         "\n"
         "  --scene FILE  plays a scene: windows and a timeline of export calls,\n"
         "                screenshots and animations, in JSON (see README.md)\n"
         "  --out DIR     where the scene's pictures go (default: scene-output)\n"
         "  --help        shows this text\n";
}
