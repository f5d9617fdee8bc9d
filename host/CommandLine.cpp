#include "CommandLine.h"

CommandLine parseCommandLine(const std::vector<std::string> &arguments) {
  CommandLine line;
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
    } else if (argument == "--macho") {
      line.machoFolder = value();
    } else {
      throw std::invalid_argument("unknown argument " + argument);
    }
  }
  return line;
}

const char *usageText() {
  return "usage: host [--scene FILE] [--out DIR] [--macho DIR] [--help]\n"
         "\n"
         "Without a scene, runs the main job: one window with a web page, every export\n"
         "applied to it in turn from a thread of the host's own, a screenshot after each\n"
         "call and an animation of the glow.\n"
         "\n"
         "  --scene FILE  plays a scene instead: windows and a timeline of export calls,\n"
         "                screenshots and animations, in JSON (see README.md)\n"
         "  --out DIR     where the pictures and the log of every call go\n"
         "                (default: frameglass-out)\n"
         "  --macho DIR   loads libframeglass.dylib and libbuttonbridge.dylib from DIR\n"
         "                (this machine's slice) with the host's Mach-O loader instead\n"
         "                of the .so files\n"
         "  --help        shows this text\n";
}
