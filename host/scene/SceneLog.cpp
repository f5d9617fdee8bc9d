#include "SceneLog.h"

#include <cstdio>
#include <stdexcept>

SceneLog::SceneLog(const std::string &path) : path_(path), file_(path) {
  if (!file_)
    throw std::runtime_error("cannot write " + path);
}

void SceneLog::line(const std::string &text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
  // Flushed line by line, so the log tells how far a run got that stopped.
  file_ << text << '\n' << std::flush;
  if (!file_)
    throw std::runtime_error("cannot write " + path_);
}
