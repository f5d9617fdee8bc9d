#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct CommandLine {
  bool help = false;
  std::optional<std::string> scene;
  std::string outFolder = "frameglass-out";
  // Where the Mach-O dylibs to load instead of the .so files are.
  std::optional<std::string> machoFolder;
};

// Throws std::invalid_argument with a message for the user.
CommandLine parseCommandLine(const std::vector<std::string> &arguments);
const char *usageText();
