#pragma once

#include <fstream>
#include <string>

// The lines a scene tells as it plays, on standard output and in a log file.
class SceneLog {
public:
  // Throws std::runtime_error naming the file when it cannot be created.
  explicit SceneLog(const std::string &path);

  // Throws std::runtime_error when the log file cannot take the line.
  void line(const std::string &text);

private:
  std::string path_;
  std::ofstream file_;
};
