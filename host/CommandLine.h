#pragma once

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

struct CommandLine {
  bool help = false;
  std::optional<std::string> scene;
  std::string outFolder = "frameglass-out";
};

// Throws std::invalid_argument with a message for the user.
CommandLine parseCommandLine(const std::vector<std::string> &arguments);
const char *usageText();
