#pragma once

#include "WholeFile.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <thread>

// Everything a scene writes, in the order the scene tells it: the lines it
// tells, on standard output and in the out folder's log, and its files,
// each written whole. The work runs on threads of its own while the scene
// plays on, so a picture is encoded while the next one is composited; a
// line that follows a file is told once the file is written. The first
// failure ends the output: what was told after it is neither written nor
// told, and the scene's next call, or finish, throws it; the log ends with
// its reason where the log can still hold it, and keeps every line it could
// hold whole.
class SceneOutput {
public:
  // The log goes to logName in the folder; throws std::runtime_error when
  // it cannot be begun.
  SceneOutput(std::filesystem::path folder, const char *logName);
  SceneOutput(const SceneOutput &) = delete;
  SceneOutput &operator=(const SceneOutput &) = delete;
  // Finishes what was told and keeps the log as far as it got, throwing
  // nothing: for a scene that stops on a failure of its own.
  ~SceneOutput();

  const std::filesystem::path &folder() const { return folder_; }

  void line(std::string text);
  // Writes what bytes() makes, computed at once on a thread of its own, to
  // the named file in the folder. heldBytes is the memory bytes() holds
  // until it is done.
  void file(std::string name, std::function<std::string()> bytes, std::size_t heldBytes);
  // Work in turn with the rest, holding heldBytes until it has run.
  void then(std::function<void()> work, std::size_t heldBytes);
  // Waits until everything told is written, then puts the log under its
  // name; throws the first failure.
  void finish();

private:
  struct Job {
    std::function<void()> work;
    std::size_t heldBytes;
  };

  void enqueue(std::function<void()> work, std::size_t heldBytes);
  void run();
  void waitUntilDone(std::unique_lock<std::mutex> &lock);
  void throwFailure();
  // Runs on the output's thread, which alone writes the log.
  void tellFailureInTheLog(const std::exception_ptr &failed) noexcept;

  std::filesystem::path folder_;
  WholeFile log_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<Job> jobs_;
  // What the jobs told and not yet run hold, and whether one is running.
  std::size_t heldBytes_ = 0;
  bool running_ = false;
  bool stopping_ = false;
  std::exception_ptr failure_;
  bool finished_ = false;
  std::thread worker_;
};
