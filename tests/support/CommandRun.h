#pragma once

#include <array>
#include <cstdio>
#include <string>
#include <sys/wait.h>

// A shell command run to its end: its exit status and what it printed on
// stdout and stderr together.
struct CommandRun {
  int status = -1;
  std::string output;
};

// Reads a command started with popen to its end.
inline CommandRun finishCommand(FILE *pipe) {
  CommandRun run;
  if (!pipe)
    return run;
  std::array<char, 4096> buffer;
  while (std::fgets(buffer.data(), buffer.size(), pipe))
    run.output += buffer.data();
  run.status = WEXITSTATUS(pclose(pipe));
  return run;
}

inline FILE *startCommand(const std::string &command) {
  return popen((command + " 2>&1").c_str(), "r");
}

inline CommandRun runCommand(const std::string &command) {
  return finishCommand(startCommand(command));
}
