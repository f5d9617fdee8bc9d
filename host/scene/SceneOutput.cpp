#include "SceneOutput.h"

#include "PrintableText.h"

#include <cstdio>
#include <memory>

namespace {
// Pictures waiting to be encoded hold at most this much memory; a scene
// telling more waits for them.
constexpr std::size_t kMostHeldBytes = std::size_t{1} << 30;
} // namespace

SceneOutput::SceneOutput(std::filesystem::path folder, const char *logName)
    : folder_(std::move(folder)), log_(folder_ / logName), worker_([this] { run(); }) {}

SceneOutput::~SceneOutput() {
  {
    std::unique_lock lock(mutex_);
    waitUntilDone(lock);
    stopping_ = true;
  }
  changed_.notify_all();
  worker_.join();
  if (finished_)
    return;
  try {
    log_.finish();
  } catch (const std::exception &) {
    // The scene's own failure is the one it reports.
  }
}

void SceneOutput::line(std::string text) {
  enqueue(
      [this, text = printableText(text)] {
        std::printf("%s\n", text.c_str());
        std::fflush(stdout);
        log_.appendOrTakeBack(text + '\n');
      },
      0);
}

void SceneOutput::file(std::string name, std::function<std::string()> bytes,
                       std::size_t heldBytes) {
  auto made = std::make_shared<std::future<std::string>>(std::async(std::launch::async, bytes));
  enqueue([this, name = std::move(name), made] { writeWholeFile(folder_ / name, made->get()); },
          heldBytes);
}

void SceneOutput::then(std::function<void()> work, std::size_t heldBytes) {
  enqueue(std::move(work), heldBytes);
}

void SceneOutput::finish() {
  {
    std::unique_lock lock(mutex_);
    waitUntilDone(lock);
    throwFailure();
  }
  finished_ = true;
  log_.finish();
}

void SceneOutput::enqueue(std::function<void()> work, std::size_t heldBytes) {
  {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] {
      return failure_ || heldBytes_ == 0 || heldBytes_ + heldBytes <= kMostHeldBytes;
    });
    throwFailure();
    jobs_.push_back({std::move(work), heldBytes});
    heldBytes_ += heldBytes;
  }
  changed_.notify_all();
}

void SceneOutput::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty())
      return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    if (!failure_) {
      running_ = true;
      lock.unlock();
      std::exception_ptr failed;
      try {
        job.work();
      } catch (...) {
        failed = std::current_exception();
      }
      // What the job held goes before it counts as done.
      job.work = nullptr;
      lock.lock();
      running_ = false;
      if (failed) {
        failure_ = failed;
        tellFailureInTheLog(failed);
      }
    }
    heldBytes_ -= job.heldBytes;
    changed_.notify_all();
  }
}

void SceneOutput::tellFailureInTheLog(const std::exception_ptr &failed) noexcept {
  try {
    std::rethrow_exception(failed);
  } catch (const std::exception &error) {
    try {
      log_.appendOrTakeBack(std::string("host: ") + error.what() + '\n');
    } catch (const std::exception &) {
      // The log cannot hold it either; standard error still tells it.
    }
  } catch (...) {
  }
}

void SceneOutput::waitUntilDone(std::unique_lock<std::mutex> &lock) {
  changed_.wait(lock, [&] { return jobs_.empty() && !running_; });
}

void SceneOutput::throwFailure() {
  if (failure_)
    std::rethrow_exception(failure_);
}
